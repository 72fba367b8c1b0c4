/*
 * Forwards a request to the bubble manager for the middle of the screen, without passing a text.
 */
#include "feedback/text_bubble_caller.h"

#include "feedback/text_bubbles_manager.h"
#include "platform/fields.h"
#include "platform/input.h"

void TextBubbleCaller::Describe(engine::Fields& f) {
    f("textBubble", textBubble)("oneTime", oneTime);
}

void TextBubbleCaller::RequestTextBubble() {
    if (oneTime && called_) return;
    // Set only for one-time callers, so called() stays false for the others.
    if (oneTime) called_ = true;
    if (TextBubblesManager* manager = TextBubblesManager::Instance())
        manager->RequestBubble_UI(textBubble, engine::Input::screenSize() * 0.5f);
}
