#pragma once
// The built-in meshes on the GPU: the unit sphere, quad, cube and capsule MeshRenderer draws.
#include <array>

#include "platform/render/mesh_renderer.h"

namespace engine {

class MeshCache {
public:
    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Binds the mesh's vertex array and draws it: positions at attribute 0, normals at 1. A sphere
    // comes in as many triangles as its size on the screen (its radius in pixels) needs for a
    // round outline: a board of small balls costs a fraction of one big ball's triangles each.
    void Draw(PrimitiveMesh mesh, float screenRadius = 0) const;

private:
    // Rings of the coarse, middle and fine sphere (twice as many segments round), and the screen
    // radii from which the middle and the fine one are used: the outline's polygon then stays
    // within about a pixel of the circle.
    static constexpr int kSphereRings[3] = {12, 18, 28};
    static constexpr float kFineSphereRadius[2] = {70, 160};

    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};  // vertices, indices
        int indexCount = 0;
    };
    std::array<GpuMesh, 6> meshes_{};
};

}  // namespace engine
