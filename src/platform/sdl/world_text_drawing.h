#pragma once
// World-space texts (WorldText) drawn over the 3D scene, after it and before the UI: each an
// upright, camera-facing line at its object's position, depth-tested against the scene so a
// ball in front hides it. Kept on its own, beside the scene renderer, so either can change
// without the other.
#include "platform/math.h"

namespace engine {

class Font;
class Scene;
class SpriteBatch;
class TextAtlas;

void DrawWorldTexts(const Scene& scene, Vec2 screenSize, SpriteBatch& sprites, TextAtlas& text,
                    const Font& font);

}  // namespace engine
