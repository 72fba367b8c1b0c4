#pragma once
// The window's renderer: one service of the scene that draws it, through the main camera, and
// its UI on top at the end of every frame. Made with the window's GL context current, and only
// by the windowed run: a headless scene has no renderer at all.
#include <memory>

#include "platform/scene.h"

namespace engine {

class Font;
class SceneRenderer;
class SpriteBatch;
class TextAtlas;
class UiRenderer;

class Renderer final : public SceneService {
public:
    // Loads the fonts and builds the GPU resources; throws std::runtime_error when a font is
    // missing or a shader does not build.
    explicit Renderer(Scene& scene);
    ~Renderer() override;

    void OnRenderStage() override;

private:
    Scene& scene_;
    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
    std::unique_ptr<Font> label_;
    std::unique_ptr<TextAtlas> text_;
    std::unique_ptr<SpriteBatch> sprites_;
    std::unique_ptr<SceneRenderer> world_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace engine
