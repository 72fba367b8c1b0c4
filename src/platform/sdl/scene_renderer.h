#pragma once
// Draws the scene through the main camera: the camera's backdrop with the ground (a renderer with
// a "Floor" material marks where it lies and how wide it is), opaque meshes (the lit spheres all
// in one draw, ray-cast on quads), a soft contact shadow on the ground under every lit sphere,
// then transparent meshes and ball labels back to front, then particles.
#include <vector>

#include "platform/math.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/mesh_cache.h"
#include "platform/sdl/sphere_batch.h"

namespace engine {

class Camera;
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
        float depth;    // along the camera's forward, for sorting
        int collected;  // its place in the hierarchy's order, for ties
    };

    void Collect(const SceneObject& object);
    Ground GroundOf() const;  // the first "Floor" renderer's disc
    void AddContactShadows(const Item& floor);
    void DrawMesh(const Item& item);
    void AddLabel(const Item& item);
    void AddParticles(const ParticleSystem& system);

    SpriteBatch& sprites_;
    TextAtlas& text_;
    const Font& labelFont_;
    GlProgram program_;
    GlProgram unlitProgram_;
    Backdrop backdrop_;
    int modelLocation_, viewProjectionLocation_, normalMatrixLocation_;
    int baseColorLocation_, shadeColorLocation_, toLightLocation_;
    int cameraPositionLocation_, rimColorLocation_, glossLocation_;
    int unlitModelLocation_, unlitViewProjectionLocation_, unlitColorLocation_;
    MeshCache meshes_;
    SphereBatch spheres_;

    // This frame's camera and what it sees; the lists keep their storage from frame to frame.
    Mat4 view_{1.0f};
    Mat4 viewProjection_{1.0f};
    float pixelsPerUnit_ = 1;  // screen pixels per world unit at a depth of one
    float screenHeight_ = 1;   // pixels
    Vec3 cameraPosition_{0, 0, 0}, cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraForward_{0, 0, 1};
    int collected_ = 0;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Item> floors_;
    std::vector<const ParticleSystem*> particles_;
};

}  // namespace engine
