#pragma once
// AnalyticsManager: marks the three moments of a level that analytics care about, each as one
// green log line: a level starts (it has been loaded), the player moves on from a completed
// level, the player retries a failed one. Nothing is sent anywhere.
//
// A Complete or Fail line always comes before the Start line of the level that follows it,
// whoever hears the button first: when the next level loads before this component has heard the
// press that asked for it, its Start line waits for the press's line (or for the next frame, if
// the load came from elsewhere).
#include <optional>
#include <string>

#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/fields.h"

class Level;

namespace NotTarvick {

class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* TypeName = "AnalyticsManager";
    int actualLevelIndex = 0;  // the stored level index at the last level load
    std::string currentLevelName;

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void Update() override;

private:
    void OnLevelLoaded(Level* level);
    void OnGameStateChanged(GameStateChange change);
    void OnNextLevelButtonClicked();
    void OnRetryButtonClicked();
    void WriteHeldStart();

    int latestLevelIndex = 0;  // the stored level index when the last level ended
    // Between a level's end and the press that reports it.
    bool endUnreported_ = false;
    std::optional<int> heldStart_;
};

}  // namespace NotTarvick
