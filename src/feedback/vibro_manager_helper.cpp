/*
 * Answers game events with haptic pulses whose kinds come from currentSettings. Init has to run
 * first: it chooses the settings, finds the VibroManager on the same object and subscribes the
 * handlers. They all go through DoVibration, which can log the request and leaves the on/off
 * decision to the manager. Without settings or a manager, the moment passes with no pulse.
 */
#include "feedback/vibro_manager_helper.h"

#include <fmt/format.h>

#include "feedback/sounds_toggle.h"
#include "flow/finish.h"
#include "flow/game_state_manager_base.h"
#include "platform/log.h"
#include "screens/button_clicked_event_raiser.h"

void VibroManagerHelper::Describe(engine::Fields& f) {
    f("iosSettings", iosSettings)("androidSettings", androidSettings)("consoleOutput", consoleOutput);
    f("currentSettings", currentSettings)("vibroManager", vibroManager);
}

void VibroManagerHelper::Init() {
    Manager::Init();
    // Init replaces whatever currentSettings and vibroManager held before, including values set
    // through their described fields.
    currentSettings = androidSettings;
    vibroManager = GetComponent<VibroManager>();
    Subscribe<&VibroManagerHelper::OnPlayerReachedFinish>(Finish::PlayerReachedFinishEvent);
    Subscribe<&VibroManagerHelper::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Subscribe<&VibroManagerHelper::OnButtonClicked>(ButtonClickedEventRaiser::ButtonClickedEvent);
    Subscribe<&VibroManagerHelper::OnSoundsEnabledStateChanged>(SoundsToggle::SoundsEnabledStateChangedEvent);
}

void VibroManagerHelper::DoVibration(HapticKind vibrationStrength, const std::string& consoleMessage) {
    if (!vibroManager) return;
    // Logged even when the switch is off. The bracket shows the stored switch, while Vibrate goes
    // by the manager's own field.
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
    // Only the state being entered counts, and states other than these two give no pulse.
    if (change.to == GameState::LevelFailed)
        DoVibration(currentSettings->levelFailed, "Level failed");
    else if (change.to == GameState::LevelComplete)
        DoVibration(currentSettings->levelComplete, "Level complete");
}

void VibroManagerHelper::OnButtonClicked(ButtonClickedInfo info) {
    if (info.vibro && currentSettings) DoVibration(currentSettings->uiButtonPress, "UI button pressed");
}

// Turning the sound on or off gives the same pulse as a button press, so the new value is ignored.
void VibroManagerHelper::OnSoundsEnabledStateChanged(bool) {
    if (currentSettings) DoVibration(currentSettings->uiButtonPress, "UI button pressed");
}
