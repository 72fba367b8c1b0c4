/*
 * Ties the daily button's label and its tap to today's result, which both look up afresh instead
 * of storing, so a new day needs no reset here.
 */
#include "screens/daily_button.h"

#include "flow/daily_challenge.h"
#include "flow/game_state_manager_base.h"
#include "flow/screen_button_events.h"
#include "platform/strings.h"

void DailyButton::OnCreate() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (!label) label = gameObject().GetComponentInChildren<engine::Text>(true);
    if (button) Subscribe<&DailyButton::OnClicked>(button->onClick.listeners());
    Subscribe<&DailyButton::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Refresh();
}

void DailyButton::Refresh() {
    if (!label) return;
    const std::optional<DailyChallenge::Result> result = DailyChallenge::ResultOn(DailyChallenge::Today());
    label->text =
        engine::Strings::Get(!result                                                  ? "menu.daily"
                             : result->outcome == DailyChallenge::Outcome::Unfinished ? "menu.daily_played"
                                                                                      : "menu.daily_share");
}

void DailyButton::OnClicked() {
    // Read once, so the check and the share mean the same day even if midnight falls between them.
    const DailyChallenge::Date today = DailyChallenge::Today();
    if (!DailyChallenge::PlayedOn(today))
        MainMenuUIEvents::DailyButtonClickedEvent.Raise();
    else
        DailyChallenge::ShareResult(today);
    // A tap that leaves the game state as it was brings no other refresh.
    Refresh();
}
