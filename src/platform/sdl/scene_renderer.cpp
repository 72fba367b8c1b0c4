#include "platform/sdl/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/draw_states.h"
#include "platform/sdl/shaders.h"
#include "platform/sdl/sprite_batch.h"
#include "platform/sdl/text_atlas.h"

namespace engine {
namespace {

// The light comes from above the camera's left shoulder, so what faces the player is lit.
const Vec3 kToLightInCameraSpace = glm::normalize(Vec3(-0.75f, 1.0f, -0.55f));
// Sky light on the rims, a cool lavender.
const Vec3 kRimColor(0.42f, 0.45f, 0.75f);
// How glossy a ball is when its material does not say ("_Smoothness").
constexpr float kBallGloss = 0.75f;
// A contact shadow: as wide as the ball a little above the ground, wider and fainter higher up,
// gone at this height.
constexpr float kShadowFadeHeight = 4.0f;

// The em of label text in texture pixels: sharp at the size a ball takes on a phone screen.
constexpr int kLabelEmPixels = 128;
// A label's number stands this tall in its box (the label's scale times the ball's diameter), and
// no wider than this: short numbers take the full height, "1024" and "2048" the full width.
constexpr float kLabelInkHeight = 0.68f;
constexpr float kLabelMaxWidth = 1.22f;
// How far in front of its ball's body a label stands, in ball diameters: clear of the depth
// buffer's rounding, too little to see.
constexpr float kLabelLift = 0.01f;

Vec4 ToVec4(const ColorRGBA& c) {
    return {c.r, c.g, c.b, c.a};
}

bool IsLabel(const Material& material) {
    return material.shader == Material::Shader::Label;
}

bool IsFloor(const Material& material) {
    return material.shader == Material::Shader::Floor;
}

// A ball: drawn by the sphere batch, and with a shadow on the ground.
bool IsLitSphere(const MeshRenderer& renderer, const Material& material) {
    return renderer.mesh == PrimitiveMesh::Sphere && material.shader != Material::Shader::Unlit;
}

LitColors LitColorsOf(const Material& material) {
    const ColorRGBA base = material.GetColor("_BaseColor");
    // A material without a shade colour is lit in its base colour alone.
    return {base, material.HasColor("_SColor") ? material.GetColor("_SColor") : base,
            material.HasFloat("_Smoothness")            ? material.GetFloat("_Smoothness")
            : material.shader == Material::Shader::Ball ? kBallGloss
                                                        : 0.0f};
}

}  // namespace

SceneRenderer::SceneRenderer(SpriteBatch& sprites, TextAtlas& text, const Font& labelFont)
    : sprites_(sprites),
      text_(text),
      labelFont_(labelFont),
      program_("mesh", shaders::kLitMeshVert, shaders::kLitMeshFrag),
      unlitProgram_("unlit mesh", shaders::kMeshVert, shaders::kUnlitFrag),
      backdrop_() {}

void SceneRenderer::UseMeshPrograms() {
    if (program_.built() && unlitProgram_.built()) return;
    modelLocation_ = program_.Uniform("model");
    viewProjectionLocation_ = program_.Uniform("viewProjection");
    normalMatrixLocation_ = program_.Uniform("normalMatrix");
    baseColorLocation_ = program_.Uniform("baseColor");
    shadeColorLocation_ = program_.Uniform("shadeColor");
    toLightLocation_ = program_.Uniform("toLight");
    cameraPositionLocation_ = program_.Uniform("cameraPosition");
    rimColorLocation_ = program_.Uniform("rimColor");
    glossLocation_ = program_.Uniform("gloss");
    unlitModelLocation_ = unlitProgram_.Uniform("model");
    unlitViewProjectionLocation_ = unlitProgram_.Uniform("viewProjection");
    unlitColorLocation_ = unlitProgram_.Uniform("baseColor");
}

namespace {

// The settings the passes draw in (and the priming draws in the same).
void SetOpaquePass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The engine's world is left-handed and its projection keeps it so: front faces wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

// Transparent things blend over what is behind them and hide nothing from each other.
void SetTransparentPass() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

}  // namespace

const Camera* SceneRenderer::Begin(const Scene& scene, Vec2 screenSize) {
    const Camera* camera = Camera::main();
    const ColorRGBA background = camera ? camera->backgroundColor : ColorRGBA{0, 0, 0, 1};
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || screenSize.x <= 0 || screenSize.y <= 0) return nullptr;

    view_ = camera->viewMatrix();
    viewProjection_ = camera->projectionMatrix(screenSize.x / screenSize.y) * view_;
    const Quat cameraRotation = camera->transform().rotation();
    cameraRight_ = cameraRotation * Vec3(1, 0, 0);
    cameraUp_ = cameraRotation * Vec3(0, 1, 0);
    cameraForward_ = cameraRotation * Vec3(0, 0, 1);
    cameraPosition_ = camera->transform().position();

    opaque_.clear();
    transparent_.clear();
    floors_.clear();
    particles_.clear();
    collected_ = 0;
    for (const auto& root : scene.roots())
        if (root->activeSelf()) Collect(*root);
    if (camera->backgroundGradient || !floors_.empty()) backdrop_.Draw(*camera, viewProjection_, GroundOf());
    return camera;
}

void SceneRenderer::DrawBackdrop(const Scene& scene, Vec2 screenSize) {
    Begin(scene, screenSize);
}

void SceneRenderer::ListPrograms(std::vector<const GlProgram*>& out) const {
    out.insert(out.end(), {&backdrop_.program(), &program_, &unlitProgram_, &spheres_.program()});
}

bool SceneRenderer::Prime(int budget) {
    // One step a program in one setting, in the order a frame meets them.
    constexpr int kSpriteFillers = 6;
    constexpr int kSteps = 5 + 2 * kSpriteFillers;
    const Mat4 nowhere(0.0f);  // every corner of a mesh on one point
    auto mesh = [&](const GlProgram& program, int modelLocation) {
        UseMeshPrograms();
        program.Use();
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(nowhere));
        glEnable(GL_CULL_FACE);
        const bool met = NoteDrawState(program);
        meshes_.Draw(PrimitiveMesh::Quad);
        return met ? 1 : 0;
    };
    for (int met = 0; primed_ < kSteps && met < budget; ++primed_) {
        const int step = primed_;
        if (step < 3) {
            SetOpaquePass();
            met += step == 0   ? spheres_.Prime()
                   : step == 1 ? mesh(program_, modelLocation_)
                               : mesh(unlitProgram_, unlitModelLocation_);
        } else if (step < 5 + kSpriteFillers) {
            SetOpaquePass();
            SetTransparentPass();
            met += step == 3   ? mesh(program_, modelLocation_)
                   : step == 4 ? mesh(unlitProgram_, unlitModelLocation_)
                               : sprites_.Prime(step - 5);
        } else {
            // The UI's: over everything, blended.
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            met += sprites_.Prime(step - 5 - kSpriteFillers);
        }
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return primed_ == kSteps;
}

void SceneRenderer::Draw(const Scene& scene, Vec2 screenSize) {
    const Camera* camera = Begin(scene, screenSize);
    if (!camera) return;
    const Quat cameraRotation = camera->transform().rotation();
    // Higher sorting orders go on top; within one order, the farthest first.
    // Ties keep the hierarchy's order. (A stable sort would do the same but takes a buffer from
    // the heap every frame.)
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.collected < b.collected;
    });

    UseMeshPrograms();
    program_.Use();
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(toLightLocation_, 1, glm::value_ptr(cameraRotation * kToLightInCameraSpace));
    glUniform3fv(cameraPositionLocation_, 1, glm::value_ptr(cameraPosition_));
    glUniform3fv(rimColorLocation_, 1, glm::value_ptr(kRimColor));
    unlitProgram_.Use();
    glUniformMatrix4fv(unlitViewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    screenHeight_ = screenSize.y;
    pixelsPerUnit_ = camera->projectionMatrix(screenSize.x / screenSize.y)[1][1] * 0.5f * screenSize.y;
    SetOpaquePass();
    spheres_.Begin(viewProjection_, cameraPosition_, cameraUp_, cameraRotation * kToLightInCameraSpace,
                   kRimColor);
    for (const Item& item : opaque_)
        if (!IsLitSphere(*item.renderer, *item.material) ||
            !spheres_.Add(item.model, LitColorsOf(*item.material)))
            DrawMesh(item);
    spheres_.Flush();

    // The shadows on the ground come first.
    SetTransparentPass();
    sprites_.Begin(viewProjection_);
    if (!floors_.empty()) AddContactShadows(floors_.front());
    for (const Item& item : transparent_) {
        if (IsLabel(*item.material)) {
            AddLabel(item);
            continue;
        }
        sprites_.Flush();
        DrawMesh(item);
    }
    for (const ParticleSystem* system : particles_) AddParticles(*system);
    sprites_.Flush();
    glDepthMask(GL_TRUE);
}

Ground SceneRenderer::GroundOf() const {
    return floors_.empty() ? Ground{} : Backdrop::GroundOf(floors_.front().model, *floors_.front().material);
}

void SceneRenderer::AddContactShadows(const Item& floor) {
    const float ground = floor.model[3].y + 0.01f;
    const ColorRGBA tint = floor.material->HasColor("_ShadowColor") ? floor.material->GetColor("_ShadowColor")
                                                                    : ColorRGBA{0, 0, 0, 0.5f};
    for (const Item& item : opaque_) {
        // Solid lit balls stand on the ground; unlit markers (the trajectory's dots) float.
        if (!IsLitSphere(*item.renderer, *item.material)) continue;
        const Vec3 centre(item.model[3]);
        const float radius = 0.5f * glm::length(Vec3(item.model[0]));
        const float height = centre.y - radius - ground;
        if (height < -radius) continue;
        const float fade = 1 - glm::clamp(height / kShadowFadeHeight, 0.0f, 1.0f);
        if (fade <= 0) continue;
        const float size = radius * (1.1f + 0.3f * std::max(height, 0.0f));
        ColorRGBA color = tint;
        color.a *= fade * fade;
        sprites_.Quad(
            {Vec3(centre.x - size, ground, centre.z - size), Vec3(centre.x + size, ground, centre.z - size),
             Vec3(centre.x + size, ground, centre.z + size), Vec3(centre.x - size, ground, centre.z + size)},
            {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, color, sprites_.blotTexture());
    }
}

void SceneRenderer::Collect(const SceneObject& object) {
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            const Material* material = renderer->renderedMaterial().get();
            if (!material) continue;
            const Mat4 model = renderer->transform().localToWorldMatrix();
            // A thing placed at NaN shows nowhere, but its depth must still sort: NaN compares
            // false every way, and a sort handed such an order may run off its range.
            float depth = (view_ * model[3]).z;
            if (std::isnan(depth)) depth = 0;
            const bool transparent = IsLabel(*material) || material->GetColor("_BaseColor").a < 1;
            (IsFloor(*material) ? floors_
             : transparent      ? transparent_
                                : opaque_)
                .push_back({renderer, material, model, depth, collected_++});
        } else if (auto* system = dynamic_cast<const ParticleSystem*>(component.get())) {
            if (system->particleCount() > 0) particles_.push_back(system);
        }
    }
    for (const auto& child : object.children())
        if (child->activeSelf()) Collect(*child);
}

void SceneRenderer::DrawMesh(const Item& item) {
    const Material& material = *item.material;
    const ColorRGBA base = material.GetColor("_BaseColor");
    const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                  glm::length(Vec3(item.model[2]))});
    const float screenRadius = item.depth > 0 ? 0.5f * scale * pixelsPerUnit_ / item.depth : 0.0f;
    glEnable(GL_CULL_FACE);
    if (material.shader == Material::Shader::Unlit) {
        unlitProgram_.Use();
        NoteDrawState(unlitProgram_);
        glUniformMatrix4fv(unlitModelLocation_, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform4fv(unlitColorLocation_, 1, glm::value_ptr(ToVec4(base)));
        meshes_.Draw(item.renderer->mesh, screenRadius);
        return;
    }
    const LitColors colors = LitColorsOf(material);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    program_.Use();
    NoteDrawState(program_);
    glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(normalMatrixLocation_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(baseColorLocation_, 1, glm::value_ptr(ToVec4(colors.base)));
    glUniform4fv(shadeColorLocation_, 1, glm::value_ptr(ToVec4(colors.shade)));
    glUniform1f(glossLocation_, colors.gloss);
    meshes_.Draw(item.renderer->mesh, screenRadius);
}

void SceneRenderer::AddLabel(const Item& item) {
    const std::string& label = item.material->GetText("_Label");
    if (label.empty()) return;
    const TextTexture& text = text_.Get(labelFont_, label, kLabelEmPixels);
    const TextBitmap& m = text.metrics;
    const int inkWidth = m.inkRight - m.inkLeft, inkHeight = m.inkBottom - m.inkTop;
    if (inkWidth <= 0 || inkHeight <= 0) return;

    // A label is painted on the ball's face towards the camera, upright on the screen and as
    // round as the ball is on average: the squash of a hop or a merge changes the ball's shape,
    // never the number's. The label's parent is the ball's visual; its scale (the squash) only
    // says how big the ball is, through its volume.
    const Transform& transform = item.renderer->transform();
    const Transform* parent = transform.parent();
    const Mat4 visual = parent ? parent->localToWorldMatrix() : Mat4(1.0f);
    const Vec3 ballCentre = parent ? Vec3(visual[3]) : transform.position();
    const float diameter = std::cbrt(std::fabs(glm::determinant(glm::mat3(visual))));
    // The label stands on the ray from the camera through the ball's centre, so it shows where the
    // ball does, and is upright on the screen, so every point of it is as far along the camera's
    // forward. It goes just in front of the nearest point of the ball's body along that forward,
    // however the body is squashed or stretched: flattened by a landing, the body reaches far
    // wider than a round ball and would hide the top and bottom of a number painted on the
    // round ball's face. Other balls still hide it where they come between. The body is a
    // sphere of unit diameter in the visual's space; its reach towards the camera is half the
    // length of the forward taken back into that space.
    const float reach = 0.5f * glm::length(glm::transpose(glm::mat3(visual)) * cameraForward_);
    const Vec3 toCamera = glm::normalize(cameraPosition_ - ballCentre);
    const float towardsCamera = std::max(glm::dot(toCamera, -cameraForward_), 0.1f);
    // The authored offset says how far out: half a unit is the body's surface.
    const float out = glm::length(transform.localPosition()) * 2.0f * reach + kLabelLift * diameter;
    const Vec3 centre = ballCentre + toCamera * (out / towardsCamera);
    const float box = diameter * transform.localScale().x;

    // The ink, centred in the box.
    float height = kLabelInkHeight;
    float width = height * static_cast<float>(inkWidth) / static_cast<float>(inkHeight);
    if (width > kLabelMaxWidth) {
        height *= kLabelMaxWidth / width;
        width = kLabelMaxWidth;
    }
    const Vec3 right = cameraRight_ * (0.5f * width * box);
    const Vec3 up = cameraUp_ * (0.5f * height * box);
    auto corner = [&](float x, float y) { return centre + right * x + up * y; };

    sprites_.Quad({corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, text.InkUvs(),
                  item.material->GetColor("_BaseColor"), text.texture);
}

void SceneRenderer::AddParticles(const ParticleSystem& system) {
    for (const Particle& p : system.particles()) {
        const float size =
            system.DrawnSize(p, cameraPosition_, cameraForward_, pixelsPerUnit_, screenHeight_);
        if (size <= 0) continue;
        const Vec3 right = cameraRight_ * (0.5f * size), up = cameraUp_ * (0.5f * size);
        sprites_.Quad({p.position - right - up, p.position + right - up, p.position + right + up,
                       p.position - right + up},
                      {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, p.color, sprites_.discTexture());
    }
}

}  // namespace engine
