#include "feedback/level_stars.h"

#include <cmath>
#include <string>

#include "feedback/pulsate.h"
#include "flow/daily_challenge.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "player/player_controller.h"

void LevelStars::Describe(engine::Fields& f) {
    f("pars", pars)("totalStars", totalStars)("stars", stars)("screen", screen)("caption", caption);
    f("emptyColor", emptyColor)("filledColor", filledColor)("fillDelay", fillDelay);
    f("screenWaitLimit", screenWaitLimit)("fillInterval", fillInterval)("fill", fill)("fillSemitoneStep",
                                                                                      fillSemitoneStep);
}

void LevelStars::OnCreate() {
    fill.Load();
    if (totalStars) totalStars->SetValue(StarRating::Total());
    Subscribe<&LevelStars::OnShot>(FSM::PlayerController::PlayerShotEvent);
    Subscribe<&LevelStars::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
    Subscribe<&LevelStars::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
}

void LevelStars::OnGameStateChanged(GameStateChange change) {
    if (change.from != GameState::Gameplay) return;
    LevelManagerBase* levels = LevelManagerBase::Instance();
    if (!levels) return;
    if (change.to == GameState::LevelFailed && levels->DailyInPlay())
        DailyChallenge::Finish({DailyChallenge::Outcome::Lost, shots_, 0});
    if (change.to != GameState::LevelComplete) return;
    // The index still names the level just won (a replayed one too): it moves on only when the
    // next one is asked for.
    const int levelIndex = levels->PlayedLevelIndex();
    const int par = pars ? pars->ParFor(levels->CurrentLevelIndexWrappedWithLoopOffset()) : 0;
    earned_ = StarRating::StarsForShots(shots_, par);
    // The day's challenge is not the level the index names: its stars are its own result.
    const bool daily = levels->DailyInPlay();
    const bool best = !daily && StarRating::Record(levelIndex, earned_);
    // A win after shots bought on the fail screen is the same attempt, played on.
    if (daily) DailyChallenge::Finish({DailyChallenge::Outcome::Won, shots_, earned_}, true);
    if (totalStars) totalStars->SetValue(StarRating::Total());
    if (caption) {
        const std::string shots = engine::Strings::Count("shots", shots_);
        caption->text = best && earned_ == StarRating::MaxStars
                            ? engine::Strings::Format("stars.perfect", shots)
                        : best    ? engine::Strings::Format("stars.best", shots)
                        : par > 0 ? engine::Strings::Format("stars.par", shots, par)
                                  : shots;
    }
    ShowFilled(0);
    StopAllRoutines();
    StartRoutine(FillIn());
}

void LevelStars::ShowFilled(int count) {
    shown_ = count;
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<int>(i) < count ? filledColor : emptyColor;
}

engine::Routine LevelStars::FillIn() {
    // The winning board shows for a beat before the screen fades in; a star filled before then
    // would go unseen.
    for (float waited = 0; screen && screen->alpha < 1 && waited < screenWaitLimit;
         waited += engine::Time::deltaTime())
        co_await engine::NextFrame();
    co_await engine::WaitSeconds(fillDelay);
    for (int i = 0; i < earned_ && i < static_cast<int>(stars.size()); ++i) {
        ShowFilled(i + 1);
        if (stars[static_cast<std::size_t>(i)])
            if (Pulsate* pulse = stars[static_cast<std::size_t>(i)]->gameObject().GetComponent<Pulsate>())
                pulse->DoPulse();
        fill.Play(std::exp2(fillSemitoneStep * static_cast<float>(i) / 12.0f));
        co_await engine::WaitSeconds(fillInterval);
    }
}
