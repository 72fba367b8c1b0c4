/*
 * Writes a number and its surrounding words into a Text. Start takes the words and shows the first
 * value; after that either Update polls or a change notification calls ShowInt or ShowFloat. Both
 * build the line between BeginText and EndText, and EndText decides whether the number, a
 * replacement or nothing new reaches the Text.
 */
#include "screens/text_from_variable.h"

#include <iterator>

#include <fmt/format.h>

#include "foundation/culture_number_format.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/strings.h"

// The type is written as "variableType" because "type" already names the component's class in
// authored files.
void TextFromVariable::Describe(engine::Fields& f) {
    f("variableType", type)("intVariable", intVariable)("floatVariable", floatVariable);
    f("useOffset", useOffset)("offset", offset)("updateType", updateType);
    f("addedText", addedText)("textToAdd", textToAdd)("textKey", textKey)("grouped", grouped);
}

void TextFromVariable::Start() {
    text = GetComponent<engine::Text>();
    if (!text)
        engine::Log::Error(gameObject().Path() + ": TextFromVariable needs a Text on its object", this);
    culture_ = CurrentCulture();
    TakeWords();
    // Without its variable the widget subscribes to nothing, and the Text keeps its authored
    // content.
    if (isInt() ? !intVariable : !floatVariable) {
        engine::Log::Error(
            gameObject().Path() + ": TextFromVariable has no " + (isInt() ? "intVariable" : "floatVariable"),
            this);
        return;
    }
    ShowValue();
    // This comes before the updateType check because polling alone would miss a language change
    // that leaves the value as it was.
    if (!textKey.empty())
        Subscribe(engine::Strings::LanguageChangedEvent, [this] {
            TakeWords();
            ShowValue();
        });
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
    // EndText skips the Text during a hold, so the line is rebuilt on release.
    if (held_) return;
    ShowValue();
}

void TextFromVariable::ShowInstead(std::string words) {
    replaced_ = true;
    replacement_ = std::move(words);
    if (!text) text = GetComponent<engine::Text>();  // asked before the first frame
    if (text && !held_) text->text = replacement_;
}

void TextFromVariable::ShowValueAgain() {
    if (!replaced_) return;
    // Cleared before ShowValue, since EndText would otherwise write the replacement again. During
    // a hold, the release does the redraw.
    replaced_ = false;
    if (!held_) ShowValue();
}

void TextFromVariable::ShowValue() {
    if (isInt() ? !intVariable : !floatVariable) return;
    if (isInt())
        ShowInt(intVariable->Value());
    else
        ShowFloat(floatVariable->Value());
}

void TextFromVariable::TakeWords() {
    before_.clear();
    after_.clear();
    const std::string* words = textKey.empty() ? nullptr : engine::Strings::Find(textKey);
    if (!words) {
        if (!textKey.empty())
            engine::Log::Error(gameObject().Path() + ": no text has the key \"" + textKey + "\"", this);
        if (addedText == AddedText::Before) before_ = textToAdd;
        if (addedText == AddedText::After) after_ = textToAdd;
        return;
    }
    // "Level {0}" gives "Level " before and nothing after. Without a {0}, the whole string goes
    // before the number.
    const std::size_t at = words->find("{0}");
    before_ = words->substr(0, at);
    if (at != std::string::npos) after_ = words->substr(at + 3);
}

// Uses the value passed in, since a notification arrives before the variable stores it. With
// offset 1, a value of 2 shows as 3.
void TextFromVariable::ShowInt(int value) {
    BeginText();
    const int shown = useOffset ? value + offset : value;
    if (grouped)
        buffer_ += engine::Strings::Number(shown);
    else
        fmt::format_to(std::back_inserter(buffer_), "{}", shown);
    EndText();
}

void TextFromVariable::ShowFloat(float value) {
    BeginText();
    buffer_ += FormatGeneralNumber(useOffset ? value + static_cast<float>(offset) : value, culture_);
    EndText();
}

void TextFromVariable::BeginText() {
    buffer_.clear();
    buffer_ += before_;
}

void TextFromVariable::EndText() {
    buffer_ += after_;
    if (text && !held_) text->text = replaced_ ? replacement_ : buffer_;
}
