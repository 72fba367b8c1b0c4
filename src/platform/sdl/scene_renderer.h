#pragma once
// Draws the scene through the main camera: opaque meshes first, then transparent meshes and
// ball labels back to front, then particles. The picture is cleared to the camera's background.
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/mesh_cache.h"

namespace engine {

class Font;
class Material;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SceneObject;
class SpriteBatch;
class TextAtlas;

class SceneRenderer {
public:
    SceneRenderer(SpriteBatch& sprites, TextAtlas& text, const Font& labelFont);

    void Draw(const Scene& scene, Vec2 screenSize);

private:
    struct Item {
        const MeshRenderer* renderer;
        const Material* material;
        Mat4 model;
        float depth;  // along the camera's forward, for sorting
    };

    void Collect(const SceneObject& object);
    void DrawMesh(const Item& item);
    void AddLabel(const Item& item);
    void AddParticles(const ParticleSystem& system);

    SpriteBatch& sprites_;
    TextAtlas& text_;
    const Font& labelFont_;
    GlProgram program_;
    int modelLocation_, viewProjectionLocation_, normalMatrixLocation_;
    int baseColorLocation_, shadeColorLocation_, toLightLocation_;
    MeshCache meshes_;

    // This frame's camera and what it sees; the lists keep their storage from frame to frame.
    Mat4 view_{1.0f};
    Mat4 viewProjection_{1.0f};
    Vec3 cameraPosition_{0, 0, 0}, cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<const ParticleSystem*> particles_;
};

}  // namespace engine
