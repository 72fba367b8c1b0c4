#pragma once
// Draws the UI over the scene: the canvases bottom-most first, each canvas's draw list in order.
// Images are rectangles of their colour (Filled ones cut to their fill), texts are rich-text runs
// in their colour and size, bold from the bold face, italic slanted; canvas groups fade both.
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rich_text.h"

namespace engine {

class Canvas;
class Font;
class Image;
class Scene;
class SpriteBatch;
class Text;
class TextAtlas;
struct Rect;
struct TextTexture;

class UiRenderer {
public:
    UiRenderer(SpriteBatch& sprites, TextAtlas& text, const Font& regular, const Font& bold);

    void Draw(const Scene& scene, Vec2 screenSize);

private:
    struct Piece {
        const TextRun* run;
        std::string_view text;
        const TextTexture* texture = nullptr;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, ascent = 0, height = 0;
    };

    void DrawImage(const Image& image, const DrawItem& item);
    void DrawRadialFill(const Rect& rect, float fill, const ColorRGBA& color);
    void DrawText(const Text& text, const DrawItem& item);
    // Rasterises every piece at `pixelsPerUnit` and measures the lines.
    void Measure(float pixelsPerUnit);

    SpriteBatch& sprites_;
    TextAtlas& text_;
    const Font& regular_;
    const Font& bold_;
    std::vector<Canvas*> canvases_;
    std::vector<DrawItem> items_;
    std::vector<TextRun> runs_;
    std::vector<Line> lines_;
    bool boldText_ = false;  // the text being drawn is bold throughout
};

}  // namespace engine
