#include "feedback/register_feedback_types.h"

#include "feedback/combo_text.h"
#include "feedback/effects_manager.h"
#include "feedback/finish_particles_manager.h"
#include "feedback/game_sounds.h"
#include "feedback/pulsate.h"
#include "feedback/pulsate_image_color.h"
#include "feedback/sounds_toggle.h"
#include "feedback/vibration_toggle.h"
#include "feedback/vibro_manager.h"
#include "feedback/vibro_manager_helper.h"
#include "feedback/vibro_settings.h"
#include "platform/bound_event.h"
#include "platform/type_registry.h"

void RegisterFeedbackTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<ComboText>("ComboText");
    registry.RegisterComponent<FinishParticlesManager>("FinishParticlesManager");
    registry.RegisterComponent<Pulsate>("Pulsate");
    registry.RegisterComponent<PulsateImageColor>("PulsateImageColor");
    registry.RegisterComponent<EffectsManager>("EffectsManager");
    registry.RegisterComponent<VibroManager>("VibroManager");
    registry.RegisterComponent<VibroManagerHelper>("VibroManagerHelper");
    registry.RegisterComponent<VibrationToggle>("VibrationToggle");
    registry.RegisterComponent<SoundsToggle>("SoundsToggle");
    registry.RegisterComponent<GameSounds>("GameSounds");
    registry.RegisterAsset<VibroSettings>("VibroSettings");

    engine::BoundMethods::Register("Next", &ComboText::Next);
    engine::BoundMethods::Register("DoPulse", &Pulsate::DoPulse);
    engine::BoundMethods::Register("DoPulse", &PulsateImageColor::DoPulse);
    engine::BoundMethods::Register("OnVibrationFlagChanged", &VibroManager::OnVibrationFlagChanged);
    engine::BoundMethods::Register("AndroidRequirement", &VibroManager::AndroidRequirement);
}
