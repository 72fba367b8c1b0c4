#pragma once
// HiddenActivator: invokes `callback` when the player presses its watched buttons in the authored
// order, each the authored number of times in a row, with no pause longer than `expireTime` and
// no tap elsewhere in between. Opens what ordinary players do not see (a debug panel...).
#include <cstdint>
#include <vector>

#include "platform/bound_event.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/button.h"

struct HiddenTrigger {
    engine::Ref<engine::Button> button;
    std::int32_t consecutiveClicks = 1;

    void Describe(engine::Fields& f);
};

class HiddenActivator : public engine::Component {
public:
    static constexpr const char* TypeName = "HiddenActivator";
    std::vector<HiddenTrigger> triggers;
    std::int32_t currentStep = 0;
    std::vector<engine::Ref<engine::Button>> flattenedSequence;
    std::vector<engine::Ref<engine::Button>> uniqueButtons;
    engine::BoundEvent<> callback;
    bool succesfullInputInThisFrame = false;
    // Longest pause after a matching press, in seconds of game time: long enough for a
    // deliberate pattern, short enough that stray taps minutes apart never add up.
    float expireTime = 1.5f;
    float lastSuccesfullInputTime = 0;

    void OnButtonClick(engine::Button* clickedButton);
    void ResetSequence();

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;
};
