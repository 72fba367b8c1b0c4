/*
 * Steps the language on a click and leaves the label to the language-changed event, so a change
 * made elsewhere shows here too.
 */
#include "feedback/language_button.h"

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/strings.h"
#include "platform/ui/button.h"

void LanguageButton::Describe(engine::Fields& f) {
    f("state", state);
}

void LanguageButton::OnCreate() {
    if (engine::Button* button = GetComponent<engine::Button>())
        Subscribe<&LanguageButton::OnClick>(button->onClick.listeners());
    else
        engine::Log::Error(gameObject().Path() + ": LanguageButton needs a Button on its object", this);
    Subscribe<&LanguageButton::Show>(engine::Strings::LanguageChangedEvent);
    // The label needs its first text now, before any change is announced.
    Show();
}

void LanguageButton::OnClick() {
    // The remainder wraps the last language round to the first: with 3 languages, (2 + 1) % 3 is
    // 0.
    engine::Strings::SetLanguage((engine::Strings::Language() + 1) % engine::Strings::kLanguageCount);
    engine::Prefs::Flush();
}

void LanguageButton::Show() {
    if (state) state->text = engine::Strings::LanguageName(engine::Strings::Language());
}
