#pragma once
// TextFromVariable: shows an int or float variable in the Text on its own object, with an
// optional offset (1 turns a zero-based counter into a one-based one) and a text put directly
// before or after the number ("Level " before gives "Level 3"). With a `textKey` the words come
// from the strings table instead, the number standing at its {0} ("Level {0}"), in the player's
// language and again when it changes; `grouped` writes the number's digits grouped the way that
// language does (1,250).
//
// The text is built into one buffer kept for the widget's life, and only when the value changed:
// polled every frame (InUpdate), or on the variable's change notification, which arrives before
// the variable stores the new value.
#include <array>
#include <locale>
#include <memory>
#include <string>

#include "foundation/numeric_variable_wrapper.h"
#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui/text.h"

enum class UpdateType { InUpdate = 0, OnValueChangedEvent = 1 };
enum class AddedText { None = 0, Before = 1, After = 2 };

template <>
struct engine::EnumNames<UpdateType> {
    static constexpr std::array names{"InUpdate", "OnValueChangedEvent"};
};
template <>
struct engine::EnumNames<AddedText> {
    static constexpr std::array names{"None", "Before", "After"};
};

class TextFromVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "TextFromVariable";
    VariableType type = VariableType::Int;  // authored as "variableType"
    std::shared_ptr<IntVariable> intVariable;
    std::shared_ptr<FloatVariable> floatVariable;
    bool useOffset = false;
    int offset = 1;
    engine::Ref<engine::Text> text;  // the Text on this object, taken on start
    UpdateType updateType = UpdateType::InUpdate;
    int lastIntValue = 0;
    float lastFloatValue = 0;
    AddedText addedText = AddedText::None;
    std::string textToAdd;
    std::string textKey;
    bool grouped = false;

    bool isInt() const { return type == VariableType::Int; }
    bool AddText() const { return addedText != AddedText::None; }

    void Describe(engine::Fields& f) override;

    // While held the text keeps what it shows (a screen fading out keeps its words); let go, it
    // shows the variable's value as it is then.
    void Hold(bool held);
    // Shows `words` in place of the value (the day's challenge names itself rather than a level
    // number) until ShowValueAgain; a hold still keeps what is shown.
    void ShowInstead(std::string words);
    void ShowValueAgain();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowInt(int value);
    void ShowFloat(float value);
    void BeginText();
    void EndText();
    void TakeWords();
    void ShowValue();

    std::string buffer_;
    std::string before_, after_;  // the words either side of the number
    bool held_ = false;
    bool replaced_ = false;
    std::string replacement_;
    std::locale culture_;
};
