/*
 * Sells a player whose level has failed more shots for coins. OnEnable decides whether the button
 * shows, Buy checks the conditions again on the press, and a level load clears the mark that the
 * attempt has used its offer. A refusal for lack of coins shows its text for a while and leaves
 * the button in place.
 */
#include "feedback/second_chance.h"

#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/strings.h"
#include "player/shot_limit.h"

void SecondChance::Describe(engine::Fields& f) {
    f("shotLimit", shotLimit)("coinsTotal", coinsTotal)("button", button)("label", label);
    f("priceText", priceText)("refusal", refusal)("price", price)("extraShots", extraShots);
    f("refusalSeconds", refusalSeconds);
}

void SecondChance::OnCreate() {
    if (!shotLimit && gameObject().scene())
        if (ShotLimit* found = gameObject().scene()->FindFirst<ShotLimit>()) shotLimit = found;
    if (!shotLimit || !coinsTotal || !button)
        engine::Log::Error(gameObject().Path() + ": SecondChance needs its shotLimit, coinsTotal and button",
                           this);
    if (button) Subscribe<&SecondChance::OnClicked>(button->onClick.listeners());
    Subscribe<&SecondChance::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
}

void SecondChance::OnEnable() {
    if (label) label->text = engine::Strings::Count("second_chance.shots", extraShots);
    if (priceText) priceText->text = engine::Strings::Count("coins", price);
    if (refusal) refusal->gameObject().SetActive(false);
    // A limit of 0 or less leaves nothing to extend, so the button stays hidden.
    const bool offered = !used_ && shotLimit && shotLimit->limit() > 0;
    if (button) button->gameObject().SetActive(offered);
}

bool SecondChance::Buy() {
    GameStateManagerBase* states = GameStateManagerBase::Instance();
    if (used_ || !shotLimit || !coinsTotal || !states || states->GameState() != GameState::LevelFailed)
        return false;
    const int coins = coinsTotal->Value();
    if (coins < price) {
        if (refusal) {
            refusal->text = engine::Strings::Format("coins.refusal", engine::Strings::Number(price),
                                                    engine::Strings::Number(coins));
            refusal->gameObject().SetActive(true);
            // Ends the countdown of an earlier refusal. With 2.5 seconds, a second press at 2.0
            // would otherwise lose its text after only 0.5.
            StopAllRoutines();
            StartRoutine(HideRefusalLater());
        }
        return false;
    }
    // The grant comes before the payment: when it fails, neither the coins nor the attempt's one
    // offer is spent.
    if (!shotLimit->GrantShots(extraShots)) return false;
    used_ = true;
    // The total is saved the moment it changes.
    coinsTotal->SetValue(coins - price);
    if (button) button->gameObject().SetActive(false);
    return true;
}

engine::Routine SecondChance::HideRefusalLater() {
    co_await engine::WaitSeconds(refusalSeconds);
    if (refusal) refusal->gameObject().SetActive(false);
}
