#pragma once
// ButtonClickedEventRaiser: announces every press of the button on its own object, for feedback
// (a haptic pulse, a click sound). Listeners decide what the two flags mean.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"

struct ButtonClickedInfo {
    bool vibro;
    bool sound;
};

class ButtonClickedEventRaiser : public engine::Component {
public:
    static constexpr const char* TypeName = "ButtonClickedEventRaiser";
    static inline engine::Event<ButtonClickedInfo> ButtonClickedEvent;

    bool vibro = true;
    bool sound = true;

    void Describe(engine::Fields& f) override { f("vibro", vibro)("sound", sound); }

protected:
    void Start() override;

private:
    // The flags as they are at the moment of the click.
    void OnClick() { ButtonClickedEvent.Raise({vibro, sound}); }
};
