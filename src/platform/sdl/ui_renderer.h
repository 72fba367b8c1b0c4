#pragma once
// Draws the UI over the scene: the canvases bottom-most first, each canvas's draw list in order.
// Images are rectangles of their colour (Filled ones cut to their fill), texts are rich-text runs
// in their colour and size, bold from the bold face, italic slanted; canvas groups fade both.
// What shares a texture or a shader is drawn together wherever nothing in between overlaps it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/ui_batches.h"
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
    // The pixels `text`'s lines took when it was last drawn; zero for one not drawn.
    Vec2 DrawnSize(const Text& text) const;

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
    // A text cut into runs and lines, kept while the text stays as it is: most texts on screen
    // do not change from one frame to the next, and parsing them again each frame would build
    // strings every frame.
    struct Layout {
        Vec2 drawn{0, 0};  // the pixels the lines took when last drawn
        std::string source;
        ColorRGBA color;
        float size = 0;
        std::vector<TextRun> runs;
        std::vector<Line> lines;  // its pieces point into `runs`
        std::uint64_t lastUsed = 0;
    };

    void DrawImage(const Image& image, const DrawItem& item);
    void DrawRadialFill(const Rect& rect, float fill, const ColorRGBA& color);
    void DrawText(const Text& text, const DrawItem& item);
    Layout& LayoutOf(const Text& text);
    // Rasterises every piece at `pixelsPerUnit` and measures the lines.
    void Measure(Layout& layout, float pixelsPerUnit, bool bold);
    // Forgets the layouts of texts not drawn for a while.
    void ForgetUnused();

    SpriteBatch& sprites_;
    UiBatches batches_;  // what is drawn goes through here, to be drawn in few calls
    TextAtlas& text_;
    const Font& regular_;
    const Font& bold_;
    std::vector<Canvas*> canvases_;
    std::vector<DrawItem> items_;
    // By the text they were made for; a text that is gone leaves its layout to be forgotten.
    std::unordered_map<const Text*, Layout> layouts_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
