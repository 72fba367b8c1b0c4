#include "platform/sdl/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"
#include "platform/sdl/font.h"
#include "platform/sdl/sprite_batch.h"
#include "platform/sdl/text_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

constexpr float kItalicSlant = 0.2f;  // sideways shift of an italic glyph's top, per unit of height

ColorRGBA Faded(ColorRGBA color, float alpha) {
    color.a *= alpha;
    return color;
}

Icon IconNamed(const std::string& name) {
    if (name.empty()) return Icon::None;
    static constexpr std::pair<const char*, Icon> kIcons[] = {
        {"close", Icon::Close},       {"minus", Icon::Minus}, {"plus", Icon::Plus},
        {"settings", Icon::Settings}, {"sound", Icon::Sound}, {"vibration", Icon::Vibration},
        {"star", Icon::Star}};
    for (const auto& [iconName, icon] : kIcons)
        if (name == iconName) return icon;
    return Icon::None;
}

Vec3 At(float x, float y) {
    return {x, y, 0};
}

// Where a ray from the rectangle's centre, `degrees` clockwise from twelve o'clock, leaves it.
Vec2 EdgePoint(const Rect& rect, float degrees) {
    const float radians = glm::radians(degrees);
    const Vec2 direction(std::sin(radians), std::cos(radians));
    const Vec2 half = rect.size * 0.5f;
    // The ray leaves through the sides it reaches first. Where it runs almost parallel to a pair
    // of sides, a huge distance stands in for a division by nearly zero: in a 200 by 100
    // rectangle, 90 degrees gives tx = 100 and ty = 1e30, the middle of the right side.
    const float tx = std::fabs(direction.x) > 1e-6f ? half.x / std::fabs(direction.x) : 1e30f;
    const float ty = std::fabs(direction.y) > 1e-6f ? half.y / std::fabs(direction.y) : 1e30f;
    return rect.center() + direction * std::min(tx, ty);
}

}  // namespace

// sprites_ and batches_ refer to the same sprite batch, so the projection Draw sets through one
// holds for the other. The four arguments must outlive the renderer.
UiRenderer::UiRenderer(SpriteBatch& sprites, TextAtlas& text, const Font& regular, const Font& bold)
    : sprites_(sprites), batches_(sprites), text_(text), regular_(regular), bold_(bold) {}

void UiRenderer::Draw(const Scene& scene, Vec2 screenSize) {
    const EventSystem* events = scene.FindService<EventSystem>();
    if (!events) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprites_.Begin(glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f));
    canvases_.clear();
    events->CanvasesInDrawOrder(canvases_);
    for (const Canvas* canvas : canvases_) {
        items_.clear();
        BuildDrawList(*canvas, items_);
        for (const DrawItem& item : items_) {
            if (const auto* image = dynamic_cast<const Image*>(item.graphic))
                DrawImage(*image, item);
            else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
                DrawText(*text, item);
        }
    }
    // The first flush moves the gathered pieces into the sprite batch, the second sends out what
    // that holds. Pieces are gathered over all canvases, so those of different canvases can share
    // a call.
    batches_.Flush();
    sprites_.Flush();
    ForgetUnused();
}

void UiRenderer::DrawImage(const Image& image, const DrawItem& item) {
    const ColorRGBA color = Faded(image.color, item.group.alpha);
    if (color.a <= 0) return;
    Rect rect = item.screenRect;
    if (image.type == Image::Type::Filled) {
        const float fill = image.fillAmount();
        if (fill <= 0) return;
        // A radial fill ignores the sprite and the corner radius. The other fills leave rect.min
        // in place, so a bar grows from the left or the bottom: 200 pixels at 0.25 keep the left
        // 50.
        if (image.fillMethod == Image::FillMethod::Radial360) return DrawRadialFill(rect, fill, color);
        (image.fillMethod == Image::FillMethod::Horizontal ? rect.size.x : rect.size.y) *= fill;
    }
    const Vec2 lo = rect.min, hi = rect.min + rect.size;
    const Icon icon = IconNamed(image.sprite);
    if (icon != Icon::None || image.cornerRadius > 0) {
        const float pixelsPerUnit = RectTransform::PlacementOf(image.gameObject()).scale.y;
        return batches_.Shape(lo, hi, image.cornerRadius * pixelsPerUnit, icon, color);
    }
    batches_.Quad({At(lo.x, lo.y), At(hi.x, lo.y), At(hi.x, hi.y), At(lo.x, hi.y)},
                  {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, color, sprites_.whiteTexture());
}

void UiRenderer::DrawRadialFill(const Rect& rect, float fill, const ColorRGBA& color) {
    // Between two neighbouring corners the edge is straight, so one triangle from the centre
    // covers each stretch of the sweep exactly.
    const float corner = glm::degrees(std::atan2(rect.size.x, rect.size.y));
    // The sweep's start, the four corners and its end; corner is 45 for a square. A square filled
    // to 0.5 ends at 180 and takes three triangles: 0 to 45, 45 to 135, and 135 to 180, cut short
    // of 225.
    const float stops[] = {0, corner, 180 - corner, 180 + corner, 360 - corner, 360};
    const float end = fill * 360;
    const Vec2 centre = rect.center();
    for (std::size_t i = 0; i + 1 < std::size(stops) && stops[i] < end; ++i) {
        const Vec2 from = EdgePoint(rect, stops[i]), to = EdgePoint(rect, std::min(stops[i + 1], end));
        batches_.Triangle({At(centre.x, centre.y), At(from.x, from.y), At(to.x, to.y)}, color);
    }
}

void UiRenderer::Measure(Layout& layout, float pixelsPerUnit, bool bold) {
    for (Line& line : layout.lines) {
        // Layouts are kept between frames, so the last sums are cleared first. A line without
        // pieces keeps height 0, which DrawText takes for a blank line.
        line.width = line.ascent = line.height = 0;
        for (Piece& piece : line.pieces) {
            // At least 1, so a tiny scale asks for no zero size: 14 units at 1.5 pixels give 21,
            // at 0.01 give 1.
            const int em = std::max(1, static_cast<int>(std::lround(piece.run->size * pixelsPerUnit)));
            piece.texture = &text_.Get(piece.run->bold || bold ? bold_ : regular_, piece.text, em);
            const TextBitmap& m = piece.texture->metrics;
            line.width += static_cast<float>(m.advance);
            line.ascent = std::max(line.ascent, static_cast<float>(m.ascent));
            line.height = std::max(line.height, static_cast<float>(m.height));
        }
    }
}

UiRenderer::Layout& UiRenderer::LayoutOf(const Text& text) {
    Layout& layout = layouts_[&text];
    layout.lastUsed = frame_;
    // A parsed layout has at least one line, so no lines means a fresh entry. Comparing the source
    // also covers a new Text at a former one's address. Pixel scale and the text's boldness are
    // not compared, as Measure applies them at each draw.
    if (!layout.lines.empty() && layout.source == text.text && layout.color == text.color &&
        layout.size == text.fontSize)
        return layout;
    layout.source = text.text;
    layout.color = text.color;
    layout.size = text.fontSize;
    layout.runs = RichText::Parse(text.text, text.color, text.fontSize);
    // Runs cut into lines at line breaks ("\r\n" or "\n").
    layout.lines.assign(1, Line{});
    for (const TextRun& run : layout.runs) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            // An "a", two line breaks and a "b" give three lines, the middle one without pieces.
            // The pieces are views into the runs, which must stay unchanged while the lines are in
            // use.
            const std::size_t end = rest.find('\n');
            std::string_view piece = rest.substr(0, end);
            if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
            if (!piece.empty()) layout.lines.back().pieces.push_back({&run, piece});
            if (end == std::string_view::npos) break;
            layout.lines.emplace_back();
            rest.remove_prefix(end + 1);
        }
    }
    return layout;
}

Vec2 UiRenderer::DrawnSize(const Text& text) const {
    const auto it = layouts_.find(&text);
    return it == layouts_.end() ? Vec2(0, 0) : it->second.drawn;
}

void UiRenderer::ForgetUnused() {
    constexpr std::uint64_t kKeepFrames = 120;
    // The sweep runs at multiples of 120, so a layout goes 121 to 240 frames after its last use:
    // one used last in frame 10 survives the sweep at 120 and goes at 240.
    if (++frame_ % kKeepFrames != 0) return;
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? layouts_.erase(it) : std::next(it);
}

// An outline is the text drawn this many times around a circle, under the text itself.
constexpr int kOutlinePasses = 12;

void UiRenderer::DrawText(const Text& text, const DrawItem& item) {
    if (text.text.empty() || item.group.alpha <= 0) return;
    // Sizes are in canvas units; the element's placement says how many pixels one is.
    const float pixelsPerUnit = RectTransform::PlacementOf(text.gameObject()).scale.y;
    Layout& layout = LayoutOf(text);
    const std::vector<Line>& lines = layout.lines;
    Measure(layout, pixelsPerUnit, text.bold);
    const Rect& rect = item.screenRect;
    auto blockSize = [&] {
        Vec2 size(0, 0);
        for (const Line& line : lines) {
            size.x = std::max(size.x, line.width);
            size.y += line.height > 0 ? line.height : text.fontSize * pixelsPerUnit;
        }
        return size;
    };
    Vec2 block = blockSize();
    const float larger = Text::SizeScale();
    if (larger > 1 && block.x > 0 && block.y > 0) {
        // Larger text grows as far as its rectangle holds it, and no smaller than authored.
        float grow = std::max(1.0f, std::min(larger, std::min(rect.size.x / block.x, rect.size.y / block.y)));
        // Glyph sizes round to whole pixels: a size that rounds past the place steps back down.
        for (int pass = 0; pass < 3 && grow > 1; ++pass) {
            Measure(layout, pixelsPerUnit * grow, text.bold);
            const Vec2 grown = blockSize();
            const float over = std::max(grown.x / rect.size.x, grown.y / rect.size.y);
            if (over <= 1) break;
            grow = std::max(1.0f, grow / over - 0.01f);
            if (grow <= 1) Measure(layout, pixelsPerUnit, text.bold);
        }
        block = blockSize();
    }
    if (text.bestFit && (block.x > rect.size.x || block.y > rect.size.y) && block.x > 0 && block.y > 0) {
        // Shrunk to fit; as glyph sizes round to whole pixels, a size still over steps down again.
        float shrink = std::min(rect.size.x / block.x, rect.size.y / block.y);
        for (int pass = 0; pass < 3; ++pass) {
            Measure(layout, pixelsPerUnit * shrink, text.bold);
            const Vec2 shrunk = blockSize();
            const float over = std::max(shrunk.x / rect.size.x, shrunk.y / rect.size.y);
            if (over <= 1) break;
            shrink *= 1 / over - 0.01f;
        }
        block = blockSize();
    }
    layout.drawn = block;

    const int alignment = static_cast<int>(text.alignment);
    const int column = alignment % 3, row = alignment / 3;  // left/centre/right, upper/middle/lower
    // One pass of every glyph, moved by `offset` pixels, in the run's colour or in `over`.
    auto drawPass = [&](Vec2 offset, const ColorRGBA* over) {
        float top = rect.min.y + rect.size.y - (rect.size.y - block.y) * 0.5f * static_cast<float>(row);
        for (const Line& line : lines) {
            const float lineHeight = line.height > 0 ? line.height : text.fontSize * pixelsPerUnit;
            const float baseline = std::round(top - line.ascent) + offset.y;
            float pen =
                rect.min.x + (rect.size.x - line.width) * 0.5f * static_cast<float>(column) + offset.x;
            for (const Piece& piece : line.pieces) {
                const TextBitmap& m = piece.texture->metrics;
                const float left = std::round(pen) - static_cast<float>(m.originX);
                const float high = baseline + static_cast<float>(m.ascent);
                const float low = high - static_cast<float>(m.height);
                const float slant = piece.run->italic ? kItalicSlant * static_cast<float>(m.height) : 0;
                ColorRGBA color = Faded(piece.run->color, item.group.alpha);
                if (over) {
                    // The outline fades with its text: where all its passes overlap they add up
                    // to the text's own alpha, so a fading word leaves no dark rim behind.
                    const float alpha = over->a * color.a;
                    color = {over->r, over->g, over->b, 1 - std::pow(1 - alpha, 1.0f / kOutlinePasses)};
                }
                // Only the box that holds ink is drawn: a line's bitmap is mostly empty space above
                // and below the letters, and every pixel of a quad costs as much as an inked one.
                if (m.inkRight > m.inkLeft && m.inkBottom > m.inkTop) {
                    const float h = static_cast<float>(m.height);
                    const float x0 = static_cast<float>(m.inkLeft), x1 = static_cast<float>(m.inkRight);
                    // Up from the bitmap's bottom edge.
                    const float y0 = h - static_cast<float>(m.inkBottom),
                                y1 = h - static_cast<float>(m.inkTop);
                    const float lean0 = slant * y0 / h, lean1 = slant * y1 / h;
                    batches_.Quad({At(left + x0 + lean0, low + y0), At(left + x1 + lean0, low + y0),
                                   At(left + x1 + lean1, low + y1), At(left + x0 + lean1, low + y1)},
                                  piece.texture->InkUvs(), color, piece.texture->texture);
                }
                pen += static_cast<float>(m.advance);
            }
            top -= lineHeight;
        }
    };
    // The outline: the glyphs in its colour, moved around a circle of its width, under the text.
    const float outline = text.outlineWidth * pixelsPerUnit;
    if (outline >= 0.5f && text.outlineColor.a > 0) {
        for (int i = 0; i < kOutlinePasses; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kOutlinePasses;
            drawPass(Vec2(std::cos(angle), std::sin(angle)) * outline, &text.outlineColor);
        }
    }
    drawPass(Vec2(0, 0), nullptr);
}

}  // namespace engine
