/*
 * Lists a label's serialized fields and, given a key, fills its text from the strings table at
 * creation and on language changes.
 */
#include "platform/ui/text.h"

#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/strings.h"

namespace engine {

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f("text", text)("key", key);
    f("fontSize", fontSize)("alignment", alignment)("bestFit", bestFit)("bold", bold);
    f("outlineColor", outlineColor)("outlineWidth", outlineWidth);
}

void Text::OnCreate() {
    Graphic::OnCreate();
    if (key.empty()) return;
    Subscribe<&Text::ShowKey>(Strings::LanguageChangedEvent);
    // The subscription only covers later changes, so the first lookup is made here.
    ShowKey();
}

// An unknown key leaves the current text standing.
void Text::ShowKey() {
    if (const std::string* words = Strings::Find(key))
        text = *words;
    else
        Log::Error(gameObject().Path() + ": no text has the key \"" + key + "\"", this);
}

}  // namespace engine
