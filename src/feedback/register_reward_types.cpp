/*
 * Registers the reward side of the feedback code: first the component types under their authored
 * names, then the methods that authored events may call on them. The same entries stand in
 * RegisterFeedbackTypes, so a change to a name or a method here has to be made there too if both
 * are to offer the same set.
 */
#include "feedback/register_reward_types.h"

#include "feedback/collectables_manager.h"
#include "feedback/collectables_screenspace_destination.h"
#include "feedback/collectables_ui_effect.h"
#include "feedback/no_money_text_toggler.h"
#include "feedback/rewards.h"
#include "feedback/target_progress.h"
#include "feedback/text_bubble.h"
#include "feedback/text_bubble_caller.h"
#include "feedback/text_bubbles_manager.h"
#include "feedback/text_bubbles_pool_manager.h"
#include "platform/bound_event.h"
#include "platform/type_registry.h"

void RegisterRewardTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<TextBubble>("TextBubble");
    registry.RegisterComponent<TextBubbleCaller>("TextBubbleCaller");
    registry.RegisterComponent<TextBubblesManager>("TextBubblesManager");
    registry.RegisterComponent<TextBubblesPoolManager>("TextBubblesPoolManager");
    registry.RegisterComponent<CollectablesManager>("CollectablesManager");
    registry.RegisterComponent<CollectablesUIEffect>("CollectablesUIEffect");
    registry.RegisterComponent<CollectablesScreenspaceDestination>("CollectablesScreenspaceDestination");
    registry.RegisterComponent<NoMoneyTextToggler>("NoMoneyTextToggler");
    registry.RegisterComponent<Rewards>("Rewards");
    registry.RegisterComponent<TargetProgress>("TargetProgress");

    // What designers may wire to buttons, listeners and state events.
    engine::BoundMethods::Register<TextBubbleCaller>("RequestTextBubble",
                                                     &TextBubbleCaller::RequestTextBubble);
    // Rewards calls this method directly on level complete; the entry here makes it available to
    // authored events as well.
    engine::BoundMethods::Register<CollectablesManager>("AddCollectedOnLevelToTotal",
                                                        &CollectablesManager::AddCollectedOnLevelToTotal);
    engine::BoundMethods::Register<CollectablesManager>("SaveCurrentAmount",
                                                        &CollectablesManager::SaveCurrentAmount);
    // The cast pins the entry to the DoEffect without parameters, the form Rewards calls for its
    // burst. If that signature changes, this line stops compiling.
    engine::BoundMethods::Register<CollectablesUIEffect>(
        "DoEffect", static_cast<void (CollectablesUIEffect::*)()>(&CollectablesUIEffect::DoEffect));
}
