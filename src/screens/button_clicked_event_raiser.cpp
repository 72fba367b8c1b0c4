/*
 * Start subscribes OnClick to the object's own button, and without one does nothing.
 */
#include "screens/button_clicked_event_raiser.h"

#include "platform/ui/button.h"

void ButtonClickedEventRaiser::Start() {
    if (engine::Button* button = GetComponent<engine::Button>())
        Subscribe<&ButtonClickedEventRaiser::OnClick>(button->onClick.listeners());
}
