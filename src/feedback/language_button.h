#pragma once
// LanguageButton: the settings button that steps through the game's languages, one per press,
// showing the one in use by its own name ("Español"). The choice is stored at once.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/text.h"

class LanguageButton : public engine::Component {
public:
    static constexpr const char* TypeName = "LanguageButton";

    engine::Ref<engine::Text> state;  // where the language's name shows

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    void OnClick();
    void Show();
};
