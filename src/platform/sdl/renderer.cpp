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
      regular_(std::make_unique<Font>(RegularFace())),
      bold_(std::make_unique<Font>(BoldFace())),
      label_(std::make_unique<Font>(LabelFace())),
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
