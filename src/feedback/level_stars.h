#pragma once
// LevelStars: counts the shots of each level and, when it is won, rates it (one to three stars
// against the level's par), keeps the best result, and fills the level-complete screen's stars
// in one by one, each with a pulse and a note a step higher than the last. The menu's total
// follows `totalStars`.
#include <memory>
#include <vector>

#include "feedback/game_sounds.h"
#include "flow/game_state.h"
#include "flow/star_rating.h"
#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Level;

class LevelStars : public engine::Component {
public:
    static constexpr const char* TypeName = "LevelStars";
    std::shared_ptr<LevelPars> pars;
    std::shared_ptr<IntVariable> totalStars;
    // The level-complete screen's stars, left to right; each may carry a Pulsate.
    std::vector<engine::Ref<engine::Image>> stars;
    // The screen the stars are on: they fill in once it has faded all the way in.
    engine::Ref<engine::CanvasGroup> screen;
    // Says what the shots were worth ("7 shots, par 6"), or a new best.
    engine::Ref<engine::Text> caption;
    engine::ColorRGBA emptyColor{0.17f, 0.19f, 0.32f, 1};
    engine::ColorRGBA filledColor{1, 0.78f, 0.34f, 1};
    float fillDelay = 0.2f;      // after the screen is in, before the first star
    float screenWaitLimit = 4;   // a screen that never shows holds the stars back no longer
    float fillInterval = 0.35f;  // between two stars
    SoundCue fill;
    float fillSemitoneStep = 4;

    void Describe(engine::Fields& f) override;

    int shotsThisLevel() const { return shots_; }
    // The stars of the last won level, 0 before the first win.
    int earned() const { return earned_; }
    // How many stars show filled right now.
    int shown() const { return shown_; }

protected:
    void OnCreate() override;

private:
    void OnShot() { ++shots_; }
    void OnLevelLoaded(Level*) { shots_ = 0; }
    void OnGameStateChanged(GameStateChange change);
    void ShowFilled(int count);
    engine::Routine FillIn();

    int shots_ = 0;
    int earned_ = 0;
    int shown_ = 0;
};
