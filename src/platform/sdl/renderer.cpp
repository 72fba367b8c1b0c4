#include "platform/sdl/renderer.h"

#include <epoxy/gl.h>

#include <limits>

#include "platform/input.h"
#include "platform/sdl/draw_states.h"
#include "platform/sdl/font.h"
#include "platform/sdl/gl_program.h"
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

namespace {

// How many new ways of drawing a frame of the warm-up readies, when the first frame shows the
// backdrop alone: each is some tens of milliseconds the first time a software driver meets it.
constexpr int kNewDrawStatesPerFrame = 2;

}  // namespace

void Renderer::DrawBackdropOf(const Scene& scene) {
    const Vec2 size = Input::screenSize();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    world_->DrawBackdrop(scene, size);
}

void Renderer::StartPrograms() {
    programs_.clear();
    world_->ListPrograms(programs_);
    sprites_->ListPrograms(programs_);
    for (const GlProgram* program : programs_) program->Start();
}

bool Renderer::BuildProgramsAStep() {
    for (const GlProgram* program : programs_)
        if (!program->built()) {
            program->BuildAStep();
            return false;
        }
    return true;
}

void Renderer::OnRenderStage() {
    const Vec2 size = Input::screenSize();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    if (backdropFirst_ && !drawn_) {
        world_->DrawBackdrop(scene_, size);
        drawn_ = true;
        return;
    }
    const int seen = DrawStatesSeen();
    world_->Draw(scene_, size);
    DrawWorldTexts(scene_, size, *sprites_, *text_, *bold_);
    ui_->Draw(scene_, size);
    text_->EndFrame();
    if (primed_) metAfterWarmUp_ += DrawStatesSeen() - seen;
    // After the backdrop the whole picture comes as soon as it can, and the warm-up starts a
    // frame later.
    const bool firstWhole = backdropFirst_ && !wholeDrawn_;
    wholeDrawn_ = true;
    drawn_ = true;
    if (!primed_ && !firstWhole)
        primed_ = world_->Prime(backdropFirst_ ? kNewDrawStatesPerFrame : std::numeric_limits<int>::max());
}

}  // namespace engine
