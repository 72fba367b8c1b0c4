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
    // The picture a window shows first: the clear and the backdrop with its ground, which take one
    // small program; the rest of the frame is drawn from the next frame on.
    void DrawBackdrop(const Scene& scene, Vec2 screenSize);
    // Readies the programs for every setting of depth and blending a frame draws them in (the
    // scene's opaque and transparent passes, the UI's), by draws that touch no pixel, so that no
    // later frame makes the driver compile; at most `budget` settings new to the driver this call.
    // True once all are ready.
    bool Prime(int budget);
    // Its programs: the backdrop's first, then in the order a frame draws with them.
    void ListPrograms(std::vector<const GlProgram*>& out) const;

private:
    struct Item {
        const MeshRenderer* renderer;
        const Material* material;
        Mat4 model;
        float depth;    // along the camera's forward, for sorting
        int collected;  // its place in the hierarchy's order, for ties
    };

    // Clears, finds what the camera sees and draws the backdrop; the camera, or null when nothing
    // more is to be drawn.
    const Camera* Begin(const Scene& scene, Vec2 screenSize);
    void Collect(const SceneObject& object);
    void UseMeshPrograms();   // builds them on their first use and finds their uniforms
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
    int modelLocation_ = -1, viewProjectionLocation_ = -1, normalMatrixLocation_ = -1;
    int baseColorLocation_ = -1, shadeColorLocation_ = -1, toLightLocation_ = -1;
    int cameraPositionLocation_ = -1, rimColorLocation_ = -1, glossLocation_ = -1;
    int unlitModelLocation_ = -1, unlitViewProjectionLocation_ = -1, unlitColorLocation_ = -1;
    int primed_ = 0;  // the priming steps done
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
