/*
 * Builds the primitive meshes on the CPU, uploads each once into its own vertex array, and draws
 * them by index. Sphere, Capsule, Quad and Cube fill a MeshData, whose Triangle settles the
 * winding, so the builders need not care about corner order. The order of the constructor's data
 * array is what Draw indexes into, so the two must change together. Construction, drawing and
 * destruction all need the GL context current.
 */
#include "platform/sdl/mesh_cache.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Uploaded as it lies in memory; the attribute pointers in the constructor take their stride and
// offsets from it.
struct Vertex {
    Vec3 position;
    Vec3 normal;
};

// A mesh under construction: indices refer to vertices, so a triangle's corners must be pushed
// before it is added.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;

    // Winds the triangle so that its corners turn the same way round its normal on every mesh;
    // the renderer culls the other side.
    void Triangle(unsigned a, unsigned b, unsigned c) {
        // The corners' summed normals stand for the outward direction. If the cross product of the
        // edges points against it, two corners are swapped; a triangle without area gives 0 and
        // keeps its order.
        const Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        const Vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(glm::cross(pb - pa, pc - pa), normal) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A flat face of four corners given in order round its edge.
    void Face(const Vec3& normal, const std::array<Vec3, 4>& corners) {
        // Each face gets its own four vertices, because corners shared with a neighbour could not
        // keep a flat normal for both. The two triangles share the diagonal from the first corner
        // to the third.
        const auto first = static_cast<unsigned>(vertices.size());
        for (const Vec3& corner : corners) vertices.push_back({corner, normal});
        Triangle(first, first + 1, first + 2);
        Triangle(first, first + 2, first + 3);
    }
};

// Diameter 1, centred on the origin. 12 rings give 24 segments, 13 rows of 25 vertices and 528
// triangles.
MeshData Sphere(int kRings) {
    const int kSegments = 2 * kRings;
    constexpr float kPi = 3.14159265f;
    MeshData mesh;
    for (int ring = 0; ring <= kRings; ++ring) {
        const float theta = kPi * static_cast<float>(ring) / kRings;
        // The last segment repeats the first one's position, so a row has segments + 1 vertices
        // and the index step below needs no wrap-around.
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float phi = 2 * kPi * static_cast<float>(segment) / kSegments;
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh.vertices.push_back({n * 0.5f, n});
        }
    }
    const auto rings = static_cast<unsigned>(kRings), segments = static_cast<unsigned>(kSegments);
    for (unsigned ring = 0; ring < rings; ++ring)
        for (unsigned segment = 0; segment < segments; ++segment) {
            // b lies straight below a, one row on: with 24 segments, ring 1 and segment 0 give a =
            // 25 and b = 50.
            const unsigned a = ring * (segments + 1) + segment, b = a + segments + 1;
            if (ring > 0) mesh.Triangle(a, b, a + 1);  // the poles need one triangle per segment
            if (ring + 1 < rings) mesh.Triangle(a + 1, b, b + 1);
        }
    return mesh;
}

// A sphere cut at its equator and pulled apart along Y, the cut closed by a tube: diameter 1,
// height 2. The rings of each cap are the sphere's, so the outline stays as round.
MeshData Capsule(int kRings) {
    const int kSegments = 2 * kRings;
    // Half the rings must be a whole number for a row to fall on the equator: 18 rings give 9,
    // where theta is a quarter turn.
    const int kCapRings = kRings / 2;
    constexpr float kPi = 3.14159265f;
    MeshData mesh;
    // Rows from the top pole to the bottom one; the equator twice, once for each cap.
    const int rows = kRings + 2;
    for (int row = 0; row < rows; ++row) {
        const bool top = row <= kCapRings;
        // With 18 rings, rows 9 and 10 are both ring 9, one moved up by half a unit and the other
        // down; the band between them is the tube. Later rows lag one behind, so row 19 is ring
        // 18, the bottom pole.
        const int ring = top ? row : row - 1;
        const float theta = kPi * static_cast<float>(ring) / kRings;
        const Vec3 offset(0, top ? 0.5f : -0.5f, 0);
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float phi = 2 * kPi * static_cast<float>(segment) / kSegments;
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh.vertices.push_back({n * 0.5f + offset, n});
        }
    }
    const auto last = static_cast<unsigned>(rows - 1), segments = static_cast<unsigned>(kSegments);
    for (unsigned row = 0; row < last; ++row)
        for (unsigned segment = 0; segment < segments; ++segment) {
            const unsigned a = row * (segments + 1) + segment, b = a + segments + 1;
            // As in Sphere, the first and last bands leave out the triangle whose two corners meet
            // at the pole.
            if (row > 0) mesh.Triangle(a, b, a + 1);
            if (row + 1 < last) mesh.Triangle(a + 1, b, b + 1);
        }
    return mesh;
}

// A unit square in the XY plane that faces -Z; with back faces culled it does not show from the +Z
// side.
MeshData Quad() {
    MeshData mesh;
    mesh.Face({0, 0, -1}, {{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}});
    return mesh;
}

MeshData Cube() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            // u and v are half edges along the other two axes. Their cross product points along
            // +axis, so on the negative sides Triangle swaps the corners.
            Vec3 normal(0), u(0), v(0);
            normal[axis] = side * 2;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 centre = normal * 0.5f;
            mesh.Face(normal, {{centre - u - v, centre + u - v, centre + u + v, centre - u + v}});
        }
    return mesh;
}

}  // namespace

MeshCache::MeshCache() {
    // In PrimitiveMesh order, then the finer spheres.
    const MeshData data[] = {
        Sphere(kSphereRings[0]), Quad(), Cube(), Capsule(kSphereRings[1]), Sphere(kSphereRings[1]),
        Sphere(kSphereRings[2])};
    // data must hold at least as many meshes as meshes_ has slots.
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        GpuMesh& mesh = meshes_[i];
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(2, mesh.buffers);
        // Bound before the buffers, because the vertex array records the element buffer binding
        // and, with each attribute pointer, the array buffer bound at that moment. Draw then has
        // only the vertex array to bind.
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data[i].vertices.size() * sizeof(Vertex)),
                     data[i].vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data[i].indices.size() * sizeof(unsigned)),
                     data[i].indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        mesh.indexCount = static_cast<int>(data[i].indices.size());
    }
    // Unbinding keeps a later element buffer binding from replacing the one recorded in the last
    // mesh.
    glBindVertexArray(0);
}

MeshCache::~MeshCache() {
    for (GpuMesh& mesh : meshes_) {
        glDeleteBuffers(2, mesh.buffers);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
}

void MeshCache::Draw(PrimitiveMesh mesh, float screenRadius) const {
    std::size_t index = static_cast<std::size_t>(mesh);
    // Only spheres have finer versions: a radius of 70 or less keeps the coarse one, 100 takes
    // slot 4 and 200 slot 5. The default radius of 0 therefore draws the coarse sphere.
    if (mesh == PrimitiveMesh::Sphere && screenRadius > kFineSphereRadius[0])
        index = screenRadius > kFineSphereRadius[1] ? 5 : 4;
    const GpuMesh& gpu = meshes_[index];
    glBindVertexArray(gpu.vertexArray);
    // With an element buffer bound, the null pointer is an offset of zero into it. The vertex
    // array stays bound afterwards.
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
