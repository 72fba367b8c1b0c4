#include "platform/sdl/renderer.h"

#include <epoxy/gl.h>

#include "platform/input.h"
#include "platform/sdl/font.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sprite_batch.h"
#include "platform/sdl/text_atlas.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/sdl/world_text_drawing.h"

namespace engine {

Renderer::Renderer(Scene& scene)
    : scene_(scene),
      // The game's pairing: a rounded display face for titles, buttons and bold runs, a rounded
      // sans for the rest and for the balls' numbers (its figures stay clear when small).
      // Quicksand has no Cyrillic: Comfortaa's letters, as round, stand in for it. DejaVu stands
      // in where they are not installed.
      regular_(std::make_unique<Font>(
          Font::Chain({"Quicksand-Medium.ttf", "Comfortaa-Regular.ttf", "DejaVuSans.ttf"}))),
      bold_(std::make_unique<Font>(Font::Chain({"Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"}))),
      label_(std::make_unique<Font>(
          Font::Chain({"Quicksand-Bold.ttf", "Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"}))),
      text_(std::make_unique<TextAtlas>()),
      sprites_(std::make_unique<SpriteBatch>()),
      world_(std::make_unique<SceneRenderer>(*sprites_, *text_, *label_)),
      ui_(std::make_unique<UiRenderer>(*sprites_, *text_, *regular_, *bold_)) {}

Renderer::~Renderer() = default;

void Renderer::OnRenderStage() {
    const Vec2 size = Input::screenSize();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    world_->Draw(scene_, size);
    DrawWorldTexts(scene_, size, *sprites_, *text_, *bold_);
    ui_->Draw(scene_, size);
    text_->EndFrame();
}

}  // namespace engine
