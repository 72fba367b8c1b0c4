#include "feedback/vibro_manager.h"

#include "foundation/string_consts.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs.h"

bool VibroManager::VibrationEnabled() {
    if (!engine::Prefs::HasKey(StringConsts::VibroEnabled)) return true;
    return engine::Prefs::GetInt(StringConsts::VibroEnabled) == 1;
}

void VibroManager::SetVibrationEnabled(bool value) {
    if (value == VibrationEnabled()) return;
    engine::Prefs::SetInt(StringConsts::VibroEnabled, value ? 1 : 0);
    engine::Prefs::Flush();  // a switch flipped is kept at once
    vibrationEnabled = VibrationEnabled();
    VibrationStateChangedEvent.Raise(vibrationEnabled);
}

// The stored switch is read whether or not a toggle is linked: a player who turned vibration
// off is not buzzed because the settings screen was left out of a scene.
void VibroManager::OnCreate() {
    vibrationEnabled = VibrationEnabled();
    if (toggle) {
        toggle->Enabled(vibrationEnabled);
        Subscribe(toggle->ValueChangedEvent, [this](bool value) { SetVibrationEnabled(value); });
    }
    engine::Haptics::Initialize();
}

void VibroManager::OnDestroy() {
    engine::Haptics::Release();
}

void VibroManager::Vibrate(HapticKind kind) {
    if (vibrationEnabled) engine::Haptics::Play(kind);
}

void VibroManager::OnVibrationFlagChanged() {
    SetVibrationEnabled(vibrationEnabled);
    if (toggle) toggle->Enabled(vibrationEnabled);
}

void VibroManager::AndroidRequirement() {
    engine::Haptics::Vibrate();
}
