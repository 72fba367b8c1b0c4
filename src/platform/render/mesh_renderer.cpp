#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/transform.h"

namespace engine {

void MeshRenderer::Describe(Fields& f) {
    f("mesh", mesh)("sharedMaterial", sharedMaterial_)("sortingOrder", sortingOrder);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_.reset();
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownMaterial_)
        ownMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
    return ownMaterial_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    ownMaterial_ = std::move(material);
}

Bounds MeshRenderer::bounds() const {
    const Mat4 m = transform().localToWorldMatrix();
    const Vec3 center(m[3]);
    // Half-extent of the unit mesh along each world axis. Row i of the linear part maps the
    // local axes onto world axis i (glm stores columns: m[column][row]).
    Vec3 half(0);
    for (int i = 0; i < 3; ++i) {
        const Vec3 row(m[0][i], m[1][i], m[2][i]);
        switch (mesh) {
            case PrimitiveMesh::Sphere:
                // An ellipsoid's exact extent: a turned ball keeps a tight box.
                half[i] = 0.5f * glm::length(row);
                break;
            case PrimitiveMesh::Quad:
                half[i] = 0.5f * (std::fabs(row.x) + std::fabs(row.y));
                break;
            case PrimitiveMesh::Cube:
                half[i] = 0.5f * (std::fabs(row.x) + std::fabs(row.y) + std::fabs(row.z));
                break;
            case PrimitiveMesh::Capsule:
                // A ball of diameter 1 swept along the axis from -0.5 to 0.5: the ellipsoid's
                // extent plus the swept axis's.
                half[i] = 0.5f * glm::length(row) + 0.5f * std::fabs(row.y);
                break;
        }
    }
    return Bounds{center, half * 2.0f};
}

}  // namespace engine
