/*
 * Walks the scene's active objects and draws each enabled label as one textured quad turned to the
 * camera. The camera's right and up axes are worked out once and passed down the walk, so the
 * labels lie parallel to the screen. GL state is set before the walk, and the depth mask is put
 * back only after the flush.
 */
#include "platform/sdl/world_text_drawing.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sdl/font.h"
#include "platform/sdl/sprite_batch.h"
#include "platform/sdl/text_atlas.h"
#include "platform/transform.h"

namespace engine {

namespace {

// Texture pixels per em: sharp at the size a floating score takes on a phone screen.
constexpr int kEmPixels = 96;

struct View {
    Vec3 right, up;
};

void DrawOne(const WorldText& label, const View& view, SpriteBatch& sprites, TextAtlas& atlas,
             const Font& font) {
    if (label.text.empty() || label.color.a <= 0) return;
    const TextTexture& texture = atlas.Get(font, label.text, kEmPixels);
    const TextBitmap& m = texture.metrics;
    const int inkWidth = m.inkRight - m.inkLeft, inkHeight = m.inkBottom - m.inkTop;
    if (inkWidth <= 0 || inkHeight <= 0) return;
    const Transform& t = label.transform();
    const Vec3 scale = t.lossyScale();
    const float height = label.height * scale.y;
    // The label's height is that of its ink, and the width follows from the ink's proportions and
    // the horizontal scale: height 0.5, scale 2 by 1 and ink of 80 by 40 pixels give a width of 2.
    const float width =
        height * static_cast<float>(inkWidth) / static_cast<float>(inkHeight) * (scale.x / scale.y);
    const Vec3 centre = t.position(), right = view.right * (0.5f * width), up = view.up * (0.5f * height);
    sprites.Quad({centre - right - up, centre + right - up, centre + right + up, centre - right + up},
                 texture.InkUvs(), label.color, texture.texture);
}

// An inactive child cuts off its whole subtree. The object passed in is not checked itself, so the
// caller does that.
void Collect(const SceneObject& object, const View& view, SpriteBatch& sprites, TextAtlas& atlas,
             const Font& font) {
    for (const auto& component : object.components())
        if (const auto* label = dynamic_cast<const WorldText*>(component.get()); label && label->enabled())
            DrawOne(*label, view, sprites, atlas, font);
    for (const auto& child : object.children())
        if (child->activeSelf()) Collect(*child, view, sprites, atlas, font);
}

}  // namespace

void DrawWorldTexts(const Scene& scene, Vec2 screenSize, SpriteBatch& sprites, TextAtlas& text,
                    const Font& font) {
    const Camera* camera = Camera::main();
    if (!camera || screenSize.x <= 0 || screenSize.y <= 0) return;
    const Quat rotation = camera->transform().rotation();
    const View view{rotation * Vec3(1, 0, 0), rotation * Vec3(0, 1, 0)};
    glEnable(GL_DEPTH_TEST);
    // Labels are tested against the scene's depth but write none, so the clear parts of one quad
    // cannot hide another label behind it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    sprites.Begin(camera->projectionMatrix(screenSize.x / screenSize.y) * camera->viewMatrix());
    for (const auto& root : scene.roots())
        if (root->activeSelf()) Collect(*root, view, sprites, text, font);
    sprites.Flush();
    // The mask also governs clearing: left off, a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
