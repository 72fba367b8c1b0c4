#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace engine {
namespace {

// The cameras that are active and enabled, of every scene, in the order they became so.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Where an object stands in its scene's hierarchy: its position among its siblings, and its
// ancestors', from the root down.
std::vector<std::size_t> HierarchyPlace(const SceneObject& object) {
    std::vector<std::size_t> place;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const auto& siblings = o->parent() ? o->parent()->children() : o->scene()->roots();
        std::size_t i = 0;
        while (i < siblings.size() && siblings[i].get() != o) ++i;
        place.push_back(i);
    }
    std::reverse(place.begin(), place.end());
    return place;
}

// Earlier in depth-first hierarchy order: an object before its children, and before its later
// siblings. Two cameras on one object keep the order of the object's components.
bool ComesFirst(const Camera& a, const Camera& b) {
    const SceneObject& objectA = a.gameObject();
    const SceneObject& objectB = b.gameObject();
    if (&objectA == &objectB) {
        for (const auto& component : objectA.components()) {
            if (component.get() == &a) return true;
            if (component.get() == &b) return false;
        }
        return false;
    }
    return HierarchyPlace(objectA) < HierarchyPlace(objectB);
}

bool Better(const Camera& camera, const Camera& best) {
    if (camera.priority != best.priority) return camera.priority > best.priority;
    if (camera.isMain != best.isMain) return camera.isMain;
    return ComesFirst(camera, best);
}

}  // namespace

void Camera::Describe(Fields& f) {
    // Degrees of the vertical view: at 0 nothing is seen, at 180 and beyond the projection breaks.
    f("fieldOfView", fieldOfView, InRange(1, 179));
    // The depth range: a near plane at 0 or behind the eye breaks the projection.
    f("nearClip", nearClip, InRange(1e-4, 1e4))("farClip", farClip, InRange(1e-3, 1e7));
    f("backgroundColor", backgroundColor)("backgroundGradient", backgroundGradient);
    f("backgroundBottomColor", backgroundBottomColor)("vignette", vignette)("isMain", isMain);
    f("priority", priority);
}

ColorRGBA Camera::BackgroundAt(Vec2 uv) const {
    if (!backgroundGradient) return backgroundColor;
    // The top colour holds over the upper part and eases into the bottom one: light from above.
    const float t = glm::smoothstep(0.0f, 1.0f, Clamp01(uv.y));
    ColorRGBA color = Lerp(backgroundBottomColor, backgroundColor, t);
    // Distance from the centre, 1 at a corner.
    const float d = glm::length((uv - 0.5f) * 2.0f) * 0.70710678f;
    const float dark = 1 - Clamp01(vignette) * glm::smoothstep(0.35f, 1.0f, d);
    color.r *= dark;
    color.g *= dark;
    color.b *= dark;
    color.a = 1;
    return color;
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    const Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : Enabled())
        if (camera->gameObject().scene() == scene && (!best || Better(*camera, *best))) best = camera;
    return best;
}

float Camera::aspect() {
    const Vec2 size = Input::screenSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix(aspect()) * view;
    // A point in the camera's own plane has no screen position; keep it finite (far off screen)
    // rather than spreading infinities and NaNs through the caller's arithmetic.
    constexpr float kTiny = 1e-6f;
    if (std::fabs(clip.w) < kTiny) clip.w = std::copysign(kTiny, clip.w);
    const Vec2 ndc = Vec2(clip) / clip.w;
    const Vec2 size = Input::screenSize();
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 size = Input::screenSize();
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec2 ndc(2.0f * screen.x / size.x - 1.0f, 2.0f * screen.y / size.y - 1.0f);
    const Vec3 view(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return transform().position() + transform().rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 onNear = ScreenToWorldPoint(Vec3(screen, nearClip));
    return Ray{onNear, glm::normalize(onNear - transform().position())};
}

}  // namespace engine
