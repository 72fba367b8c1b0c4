#pragma once
// Images that show a variable: a colour picked by band, shown or hidden by a switch, or filled
// like a progress bar.
#include <array>
#include <memory>
#include <vector>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui/image.h"

// The range 0 to 1 cut into as many equal bands as there are colours: below 0 the first colour,
// 1 and above the last. With no colours the image keeps its own.
class ImageColorFromFloatVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "ImageColorFromFloatVariable";
    engine::Ref<engine::Image> image;
    std::shared_ptr<FloatVariable> variable;
    std::vector<engine::ColorRGBA> colors;
    int colorIndex = 0;  // the band last computed, before clamping

    void Describe(engine::Fields& f) override;

protected:
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
};

class ImageEnabledStateFromBoolVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "ImageEnabledStateFromBoolVariable";
    std::shared_ptr<BoolVariable> variable;
    bool negate = false;
    engine::Ref<engine::Image> image;  // the Image on this object, taken on start

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;
};

enum class SmoothType { Lerp = 0, MoveTowards = 1 };

template <>
struct engine::EnumNames<SmoothType> {
    static constexpr std::array names{"Lerp", "MoveTowards"};
};

// Fill from a value in 0 to 1, optionally eased toward it (`smoothening` per second) and mapped
// into [rangeStart, rangeEnd] (a bar that runs from a quarter to three quarters, say).
class ImageFillFromFloatVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "ImageFillFromFloatVariable";
    engine::Ref<engine::Image> image;
    std::shared_ptr<FloatVariable> variable;
    bool remap = false;
    float rangeStart = 0;
    float rangeEnd = 1;
    bool smooth = false;
    SmoothType type = SmoothType::Lerp;  // authored as "smoothType"
    float smoothening = 1;
    float targetFill = 0;  // the smoothed value

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;
};

// The other direction: a value in [rangeStart, rangeEnd] fills 0 to 1 (a level's 3rd to 7th
// shot, say); 0 when the bounds are equal.
class ImageFillFromFloatVariableRemapped : public engine::Component {
public:
    static constexpr const char* TypeName = "ImageFillFromFloatVariableRemapped";
    std::shared_ptr<FloatVariable> variable;
    float rangeStart = 0;
    float rangeEnd = 1;
    engine::Ref<engine::Image> image;  // the Image on this object, taken while missing

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;
};
