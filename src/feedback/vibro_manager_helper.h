#pragma once
// VibroManagerHelper: turns the game's moments into haptic pulses: the finish line, a level
// completed or failed, a UI button press, every flip of the sound switch and every merge (the
// first of a chain a light `collectable` pulse, the ones after it the firmer `goodInteractable`)
// and a shot that struck nothing. The kind of each
// comes from the settings asset in use; the VibroManager on the same object plays it.
#include <memory>
#include <string>

#include "feedback/haptic_kind.h"
#include "feedback/vibro_manager.h"
#include "feedback/vibro_settings.h"
#include "flow/game_state.h"
#include "foundation/manager.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

struct ButtonClickedInfo;

class VibroManagerHelper : public Pavoran::Manager::Manager<VibroManagerHelper> {
public:
    static constexpr const char* TypeName = "VibroManagerHelper";

    std::shared_ptr<VibroSettings> iosSettings;
    std::shared_ptr<VibroSettings> androidSettings;
    bool consoleOutput = false;  // log every request
    std::shared_ptr<VibroSettings> currentSettings;
    engine::Ref<VibroManager> vibroManager;

    void Describe(engine::Fields& f) override;

    // Initialises like every manager, then picks the settings and subscribes to the moments.
    void Init() override;
    void DoVibration(HapticKind vibrationStrength, const std::string& consoleMessage);

private:
    void OnPlayerReachedFinish();
    void OnGameStateChanged(GameStateChange change);
    void OnButtonClicked(ButtonClickedInfo info);
    void OnSoundsEnabledStateChanged(bool enabled);
    void OnMerge();
    void OnChainEnded() { chain_ = 0; }
    void OnMissed(engine::Vec3);

    int chain_ = 0;  // merges since the player's last ball
};
