#pragma once
// Labels that show a variable: a text variable as it is, or a 0-to-1 progress as a percentage.
#include <memory>
#include <string>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/text.h"
#include "screens/text_from_variable.h"

// Follows the variable's change notifications only: the label is set on start and then on every
// change. `updateType` is kept for authoring and not consulted.
class TextFromStringVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "TextFromStringVariable";
    std::shared_ptr<StringVariable> variable;
    engine::Ref<engine::Text> text;  // the Text on this object, taken on start
    UpdateType updateType = UpdateType::InUpdate;

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;

private:
    void Show(std::string value);
};

// "45%" for 0.456: the value times 100, truncated toward zero. A NaN shows 0%.
class PercentageTextFromFloatVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "PercentageTextFromFloatVariable";
    std::shared_ptr<FloatVariable> progress;
    engine::Ref<engine::Text> text;  // the Text on this object, taken on start

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::string buffer_;
    int shown_ = 0;
    bool showing_ = false;
};
