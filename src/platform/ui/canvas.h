#pragma once
// Canvas: the root of a UI tree, drawn as an overlay over the whole screen.
//
// Layout happens in canvas units. The canvas scales them to pixels so that a layout authored at
// `referenceResolution` keeps its proportions on any screen. With MatchWidthOrHeight the scale is
// the geometric blend of the width ratio and the height ratio, `matchWidthOrHeight` 0 following
// the width only and 1 the height only. With Expand it is the smaller ratio: the canvas is never
// narrower nor shorter than the reference, so a layout that fits the reference fits every screen,
// a landscape one included. The canvas's rectangle is the whole screen in canvas units.
//
// Canvases with a higher `sortingOrder` are drawn over (and take taps before) lower ones; on a
// tie the one enabled later is on top. A canvas under another canvas is an overlay of its own:
// its parent's tree stops at it.
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas final : public Component {
public:
    static constexpr const char* TypeName = "Canvas";
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    void Describe(Fields& f) override;

    // Screen pixels per canvas unit, for the current screen size.
    float scaleFactor() const;
    // The whole screen, in canvas units.
    Rect rect() const;
    RectPlacement placement() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

template <>
struct EnumNames<Canvas::ScreenMatchMode> {
    static constexpr std::array names{"MatchWidthOrHeight", "Expand"};
};

}  // namespace engine
