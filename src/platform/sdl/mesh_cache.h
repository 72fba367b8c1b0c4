#pragma once
// The built-in meshes on the GPU: the unit sphere, quad and cube MeshRenderer draws.
#include <array>

#include "platform/render/mesh_renderer.h"

namespace engine {

class MeshCache {
public:
    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Binds the mesh's vertex array and draws it: positions at attribute 0, normals at 1.
    void Draw(PrimitiveMesh mesh) const;

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};  // vertices, indices
        int indexCount = 0;
    };
    std::array<GpuMesh, 3> meshes_{};
};

}  // namespace engine
