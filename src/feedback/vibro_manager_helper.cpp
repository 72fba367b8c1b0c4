/*
 * Listens to events from the board, the game flow and the buttons and turns them into requests for
 * a haptic pulse. Init has to run first: it picks the settings, finds the vibro manager and
 * subscribes. A handler takes its kind from currentSettings and passes it to DoVibration, which
 * hands it on to the manager, where the player's switch decides. Without settings or a manager
 * nothing is played.
 */
#include "feedback/vibro_manager_helper.h"

#include <fmt/format.h>

#include "board/spawner.h"
#include "feedback/sounds_toggle.h"
#include "flow/finish.h"
#include "flow/game_state_manager_base.h"
#include "platform/log.h"
#include "player/attack_state.h"
#include "screens/button_clicked_event_raiser.h"

void VibroManagerHelper::Describe(engine::Fields& f) {
    f("iosSettings", iosSettings)("androidSettings", androidSettings)("consoleOutput", consoleOutput);
    f("currentSettings", currentSettings)("vibroManager", vibroManager);
}

void VibroManagerHelper::Init() {
    Manager::Init();
    currentSettings = androidSettings;
    vibroManager = GetComponent<VibroManager>();
    Subscribe<&VibroManagerHelper::OnPlayerReachedFinish>(Finish::PlayerReachedFinishEvent);
    Subscribe<&VibroManagerHelper::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Subscribe<&VibroManagerHelper::OnButtonClicked>(ButtonClickedEventRaiser::ButtonClickedEvent);
    Subscribe<&VibroManagerHelper::OnSoundsEnabledStateChanged>(SoundsToggle::SoundsEnabledStateChangedEvent);
    Subscribe<&VibroManagerHelper::OnMerge>(Spawner::MergeEvent);
    // Ends the merge chain: the handler sets chain_ back to 0, so the next merge counts as a first
    // one again.
    Subscribe<&VibroManagerHelper::OnChainEnded>(Spawner::PlayerSpawnAllowedEvent);
    Subscribe<&VibroManagerHelper::OnMissed>(FSM::AttackState::MissedEvent);
}

void VibroManagerHelper::DoVibration(HapticKind vibrationStrength, const std::string& consoleMessage) {
    if (!vibroManager) return;
    // Logged before the switch is applied, so a request shows up even with vibration off. The
    // bracket shows the stored switch, while Vibrate goes by the manager's own field.
    if (consoleOutput)
        engine::Log::Info(fmt::format("<color=green>Vibration [{0}]: {1} ({2})</color>",
                                      VibroManager::VibrationEnabled() ? "True" : "False", consoleMessage,
                                      engine::ToString(vibrationStrength)));
    vibroManager->Vibrate(vibrationStrength);
}

void VibroManagerHelper::OnPlayerReachedFinish() {
    if (currentSettings) DoVibration(currentSettings->finishLine, "Finish line");
}

void VibroManagerHelper::OnGameStateChanged(GameStateChange change) {
    if (!currentSettings) return;
    if (change.to == GameState::LevelFailed) DoVibration(currentSettings->levelFailed, "Level failed");
    // Back on the screen from the shop is no second win.
    else if (change.to == GameState::LevelComplete && change.from != GameState::Shop)
        DoVibration(currentSettings->levelComplete, "Level complete");
}

void VibroManagerHelper::OnButtonClicked(ButtonClickedInfo info) {
    // A button can opt out of the pulse through info.vibro.
    if (info.vibro && currentSettings) DoVibration(currentSettings->uiButtonPress, "UI button pressed");
}

// A chain is felt growing: its first merge taps lightly, every merge after it a little firmer.
void VibroManagerHelper::OnMerge() {
    // Counted before the settings check, so the chain stays right without settings. Three merges
    // in a row make chain_ 1, 2, 3: one collectable pulse, then two goodInteractable ones.
    ++chain_;
    if (!currentSettings) return;
    if (chain_ == 1)
        DoVibration(currentSettings->collectable, "Merge");
    else
        DoVibration(currentSettings->goodInteractable, "Chain merge");
}

void VibroManagerHelper::OnMissed(engine::Vec3) {
    if (currentSettings) DoVibration(currentSettings->miss, "Miss");
}

void VibroManagerHelper::OnSoundsEnabledStateChanged(bool) {
    if (currentSettings) DoVibration(currentSettings->uiButtonPress, "UI button pressed");
}
