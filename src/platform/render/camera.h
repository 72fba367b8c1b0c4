#pragma once
// Camera: a perspective view along its object's forward (+Z) with the object's up as up and its
// right (+X) to the right of the picture. Camera space uses those same axes (x right, y up,
// z forward), so depth grows away from the camera and the projection is glm's left-handed one.
//
// Screen points are in pixels of Input::screenSize() with the origin at the bottom-left, and z
// the depth along the camera's forward (negative behind the camera).
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/ray.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr const char* TypeName = "Camera";
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    ColorRGBA backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // A backdrop with depth: `backgroundColor` at the top of the picture fading to
    // `backgroundBottomColor` at the bottom, darkened towards the corners by `vignette` (0 none,
    // 1 black corners). Off, the picture is cleared to `backgroundColor` alone.
    bool backgroundGradient = false;
    ColorRGBA backgroundBottomColor{0.1f, 0.15f, 0.25f, 1};
    float vignette = 0;
    bool isMain = false;  // the camera the game sees through
    // Which camera is the main one when several are active: the highest priority wins, so a
    // camera switched on for a moment (a close-up on the first merge) takes over while it is on
    // by having a higher priority than the game's camera, and hands back when switched off.
    int priority = 0;

    void Describe(Fields& f) override;
    // An active, enabled camera is on a short list of its own, so finding the main one is a look
    // over a handful of cameras, not a walk over the scene.
    void OnEnable() override;
    void OnDisable() override;

    // The main camera: of the active, enabled cameras of the current scene, the one with the
    // highest priority; among equals one marked isMain before one that is not, then the first in
    // hierarchy order. nullptr when there is none.
    static Camera* main();

    // The backdrop's colour at a point of the picture, in fractions of its width and height from
    // the bottom-left corner.
    ColorRGBA BackgroundAt(Vec2 uv) const;

    // Width over height of the screen.
    static float aspect();
    // World to camera space (x right, y up, z forward); the object's scale plays no part.
    Mat4 viewMatrix() const;
    // Camera space to clip space; depth maps nearClip..farClip to -1..1.
    Mat4 projectionMatrix(float aspectRatio) const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at depth `screen.z` in front of the camera under the pixel (x, y).
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane under the pixel, away from the camera.
    Ray ScreenPointToRay(const Vec2& screen) const;
};

}  // namespace engine
