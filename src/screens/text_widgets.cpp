/*
 * Two labels with different refresh styles: the string label is pushed new values by its
 * variable's event, while the percentage label polls each frame and rewrites its Text only when
 * needed.
 */
#include "screens/text_widgets.h"

#include <iterator>

#include <fmt/format.h>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "screens/widget_numbers.h"

void TextFromStringVariable::Describe(engine::Fields& f) {
    f("variable", variable)("updateType", updateType);
}

void TextFromStringVariable::Start() {
    text = GetComponent<engine::Text>();
    if (!text || !variable) {
        engine::Log::Error(
            gameObject().Path() + ": TextFromStringVariable needs a Text on its object and a variable", this);
        return;
    }
    text->text = variable->Value();
    // Subscribing comes after the early return, so an incomplete widget never listens.
    Subscribe<&TextFromStringVariable::Show>(variable->ValueChangedEvent);
}

void TextFromStringVariable::Show(std::string value) {
    if (text) text->text = std::move(value);
}

void PercentageTextFromFloatVariable::Describe(engine::Fields& f) {
    f("progress", progress);
}

void PercentageTextFromFloatVariable::Start() {
    text = GetComponent<engine::Text>();
    if (!text || !progress)
        engine::Log::Error(gameObject().Path() +
                               ": PercentageTextFromFloatVariable needs a Text on its object and a progress",
                           this);
}

void PercentageTextFromFloatVariable::Update() {
    if (!text || !progress) return;
    const int percent = TruncateToInt(progress->Value() * 100);
    // The same number is the same text: only a new one is formatted.
    if (showing_ && percent == shown_ && text->text == buffer_) return;
    // Reached also when something else has overwritten the Text, since its content no longer
    // equals `buffer_`. A move from 0.451 to 0.456 stays at 45 and is skipped.
    buffer_.clear();
    fmt::format_to(std::back_inserter(buffer_), "{0}%", percent);
    text->text = buffer_;
    shown_ = percent;
    // Without this flag a first value of 0 would match the initial `shown_`, and an empty Text
    // would stay empty.
    showing_ = true;
}
