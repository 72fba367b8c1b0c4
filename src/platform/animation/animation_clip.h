#pragma once
// AnimationClip: keyframed curves over time for the transforms and colours of an object and its
// children. Authored as a data asset:
//
//     {"type": "AnimationClip", "length": 0.35,
//      "curves": [
//        {"path": "Finger", "property": "localPosition.y", "curve": [[0, 0], [0.1, -0.3], [0.35, 0]]},
//        {"path": "", "property": "localScale.x", "curve": [[0, 1], [0.1, 0.85], [0.35, 1]]},
//        {"path": "Glow", "property": "color.a", "colorProperty": "_BaseColor", "curve": [[0, 0], [0.1, 1]]}
//      ]}
//
// `path` is relative to the animated object ("" is the object itself). Colour curves drive a UI
// graphic's colour, or with `colorProperty` a named colour of the object's renderer material.
// Rotation is animated as local Euler angles in degrees.
#include <array>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/curve.h"
#include "platform/fields.h"

namespace engine {

enum class ClipProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
};

template <>
struct EnumNames<ClipProperty> {
    static constexpr std::array names{
        "localPosition.x",
        "localPosition.y",
        "localPosition.z",
        "localEulerAngles.x",
        "localEulerAngles.y",
        "localEulerAngles.z",
        "localScale.x",
        "localScale.y",
        "localScale.z",
        "color.r",
        "color.g",
        "color.b",
        "color.a",
    };
};

inline bool IsColorProperty(ClipProperty p) {
    return p >= ClipProperty::ColorR;
}

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    std::string colorProperty;  // a material colour's name; empty: the UI graphic's colour
    Curve curve;

    void Describe(Fields& f);
};

class AnimationClip final : public DataAsset {
public:
    static constexpr const char* TypeName = "AnimationClip";
    // Seconds; 0 when authored takes the time of the last key of any curve.
    float length = 0;
    std::vector<ClipCurve> curves;

    void Describe(Fields& f) override;
    void OnLoaded() override;
};

}  // namespace engine
