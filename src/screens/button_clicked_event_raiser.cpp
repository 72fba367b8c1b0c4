#include "screens/button_clicked_event_raiser.h"

#include "platform/ui/button.h"

void ButtonClickedEventRaiser::Start() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.listeners().Add<&ButtonClickedEventRaiser::OnClick>(this);
}

void ButtonClickedEventRaiser::OnDestroy() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.listeners().Remove<&ButtonClickedEventRaiser::OnClick>(this);
}
