#include "screens/text_from_variable.h"

#include <iterator>

#include <fmt/format.h>

#include "foundation/culture_number_format.h"
#include "platform/log.h"
#include "platform/scene_object.h"

void TextFromVariable::Describe(engine::Fields& f) {
    f("variableType", type)("intVariable", intVariable)("floatVariable", floatVariable);
    f("useOffset", useOffset)("offset", offset)("updateType", updateType);
    f("addedText", addedText)("textToAdd", textToAdd);
}

void TextFromVariable::Start() {
    text = GetComponent<engine::Text>();
    if (!text)
        engine::Log::Error(gameObject().Path() + ": TextFromVariable needs a Text on its object", this);
    culture_ = CurrentCulture();
    if (isInt() ? !intVariable : !floatVariable) {
        engine::Log::Error(
            gameObject().Path() + ": TextFromVariable has no " + (isInt() ? "intVariable" : "floatVariable"),
            this);
        return;
    }
    if (isInt())
        ShowInt(intVariable->Value());
    else
        ShowFloat(floatVariable->Value());
    if (updateType != UpdateType::OnValueChangedEvent) return;
    if (isInt())
        Subscribe<&TextFromVariable::ShowInt>(intVariable->ValueChangedEvent);
    else
        Subscribe<&TextFromVariable::ShowFloat>(floatVariable->ValueChangedEvent);
}

void TextFromVariable::Update() {
    if (updateType != UpdateType::InUpdate) return;
    if (isInt()) {
        if (!intVariable) return;
        const int value = intVariable->Value();
        if (value != lastIntValue) ShowInt(value);
        lastIntValue = value;
    } else {
        if (!floatVariable) return;
        const float value = floatVariable->Value();
        if (!(value == lastFloatValue)) ShowFloat(value);  // a NaN never equals what was shown
        lastFloatValue = value;
    }
}

void TextFromVariable::Hold(bool held) {
    if (held_ == held) return;
    held_ = held;
    if (held_) return;
    ShowCurrent();
}

void TextFromVariable::ShowInstead(std::string words) {
    replaced_ = true;
    replacement_ = std::move(words);
    if (!text) text = GetComponent<engine::Text>();  // asked before the first frame
    if (text && !held_) text->text = replacement_;
}

void TextFromVariable::ShowValueAgain() {
    if (!replaced_) return;
    replaced_ = false;
    if (!held_) ShowCurrent();
}

void TextFromVariable::ShowCurrent() {
    if (isInt() ? !intVariable : !floatVariable) return;
    if (isInt())
        ShowInt(intVariable->Value());
    else
        ShowFloat(floatVariable->Value());
}

void TextFromVariable::ShowInt(int value) {
    BeginText();
    fmt::format_to(std::back_inserter(buffer_), "{}", useOffset ? value + offset : value);
    EndText();
}

void TextFromVariable::ShowFloat(float value) {
    BeginText();
    buffer_ += FormatGeneralNumber(useOffset ? value + static_cast<float>(offset) : value, culture_);
    EndText();
}

void TextFromVariable::BeginText() {
    buffer_.clear();
    if (addedText == AddedText::Before) buffer_ += textToAdd;
}

void TextFromVariable::EndText() {
    if (addedText == AddedText::After) buffer_ += textToAdd;
    if (text && !held_) text->text = replaced_ ? replacement_ : buffer_;
}
