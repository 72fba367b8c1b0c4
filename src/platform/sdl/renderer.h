#pragma once
// The window's renderer: one service of the scene that draws it, through the main camera, and
// its UI on top at the end of every frame. Made with the window's GL context current, and only
// by the windowed run: a headless scene has no renderer at all.
#include <memory>
#include <vector>

#include "platform/scene.h"

namespace engine {

class Font;
class GlProgram;
class SceneRenderer;
class SpriteBatch;
class TextAtlas;
class UiRenderer;

class Renderer final : public SceneService {
public:
    // Loads the fonts and builds the GPU resources; throws std::runtime_error when a font is
    // missing. The programs are compiled on their first use, all of them within the first frames
    // (the warm-up): a shader that does not build throws std::runtime_error from the frame that
    // first uses it.
    explicit Renderer(Scene& scene);
    ~Renderer() override;

    void OnRenderStage() override;

    // Draws the backdrop of another scene (a first picture made of the game's camera and stage
    // while its own scene is still loading); nothing else changes.
    void DrawBackdropOf(const Scene& scene);
    // Hands every program to the driver to compile, without waiting: where the driver works apart
    // from the game (a browser's GPU process), the programs are made while the game loads, and the
    // frames that first draw with them do not wait. A driver that compiles as it is asked to
    // (Mesa) would make the caller wait for all of them here instead.
    void StartPrograms();
    // One step towards every started program being built (GlProgram::BuildAStep), for a host
    // that builds them a little each frame before the game starts; true once all are built.
    bool BuildProgramsAStep();

    // The first frame shows the backdrop alone (one small program, ready in a fraction of the
    // time the whole picture takes the first time a software driver meets it), the next the whole
    // picture, and the frames after that ready the programs for every way play draws with them, a
    // few new ones a frame (see DrawStatesSeen). Without it the first frame is whole and readies
    // them all at its end, as a run that takes screenshots or plays a script by frame number wants.
    void ShowTheBackdropFirst() { backdropFirst_ = true; }
    // True once every program is ready for every way a frame draws with it: from then on no frame
    // makes the driver compile.
    bool warmedUp() const { return primed_; }
    // How many ways of drawing frames after the warm-up met that no frame had met before: each
    // was a compile in the middle of play. Zero, unless the warm-up misses one.
    int drawStatesMetAfterWarmUp() const { return metAfterWarmUp_; }

private:
    Scene& scene_;
    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
    std::unique_ptr<Font> label_;
    std::unique_ptr<TextAtlas> text_;
    std::unique_ptr<SpriteBatch> sprites_;
    std::unique_ptr<SceneRenderer> world_;
    std::unique_ptr<UiRenderer> ui_;
    std::vector<const GlProgram*> programs_;  // started, the backdrop's first
    bool backdropFirst_ = false;
    bool drawn_ = false;       // a frame has been drawn
    bool wholeDrawn_ = false;  // a frame with the whole picture has been drawn
    bool primed_ = false;      // warmedUp
    int metAfterWarmUp_ = 0;
};

}  // namespace engine
