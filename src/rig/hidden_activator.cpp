/*
 * Matches button clicks against one flat sequence built in Start. A click on the expected button
 * advances currentStep, another watched button resets it, and the last step invokes the callback.
 * Update drops a started sequence after too long a pause or a pointer release that matched
 * nothing. For that, a click must be handled before the Update that sees its release, as Update
 * clears the flag the click sets.
 */
#include "rig/hidden_activator.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

void HiddenTrigger::Describe(engine::Fields& f) {
    f("button", button);
    f("consecutiveClicks", consecutiveClicks);
}

void HiddenActivator::Describe(engine::Fields& f) {
    f("triggers", triggers);
    f("callback", callback);
    f("expireTime", expireTime);
}

void HiddenActivator::Start() {
    flattenedSequence.clear();
    // Two clicks on A and then one on B become A, A, B; a count of 0 adds nothing.
    for (const HiddenTrigger& t : triggers)
        for (std::int32_t i = 0; i < t.consecutiveClicks; ++i) flattenedSequence.push_back(t.button);
    // A button used by several triggers is subscribed once, otherwise one click would count as
    // several.
    for (const HiddenTrigger& t : triggers) {
        if (!t.button ||
            std::find(uniqueButtons.begin(), uniqueButtons.end(), t.button) != uniqueButtons.end())
            continue;
        uniqueButtons.push_back(t.button);
        engine::Button* button = t.button.get();
        Subscribe(button->onClick.listeners(), [this, button] { OnButtonClick(button); });
    }
}

void HiddenActivator::OnButtonClick(engine::Button* clickedButton) {
    // No triggers, or only counts of 0: there is no sequence to match (nor any button watched,
    // unless code calls this directly).
    if (flattenedSequence.empty()) return;
    // The wrong click is not tried as a new first step: for A, A, B, a third A only resets.
    if (flattenedSequence[static_cast<std::size_t>(currentStep)].get() != clickedButton) {
        ResetSequence();
        return;
    }
    succesfullInputInThisFrame = true;
    lastSuccesfullInputTime = static_cast<float>(engine::Time::time());
    ++currentStep;
    if (currentStep >= static_cast<std::int32_t>(flattenedSequence.size())) {
        engine::Log::Info("<color=magenta>Sequence complete</color>", this);
        // Rewound before the callback runs, so code called from there finds the sequence at its
        // start.
        currentStep = 0;
        callback.Invoke();
    }
}

void HiddenActivator::ResetSequence() {
    engine::Log::Info("<color=blue>Sequence was reset</color>", this);
    currentStep = 0;
}

void HiddenActivator::Update() {
    if (currentStep != 0) {
        if (engine::Input::GetPointerUp() && !succesfullInputInThisFrame)
            ResetSequence();  // a tap outside the watched buttons
        else if (static_cast<float>(engine::Time::time()) - lastSuccesfullInputTime > expireTime)
            ResetSequence();
    }
    succesfullInputInThisFrame = false;
}
