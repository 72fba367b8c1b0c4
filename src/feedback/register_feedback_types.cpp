/*
 * Makes the feedback code reachable from authored data in two passes. The first hands each
 * component or settings type to the registry passed in; the second ties method names to member
 * functions through BoundMethods, which takes no registry argument. A new type that scenes should
 * hold needs its include and a line in the first pass, and one whose method is to be called by
 * name needs a line in the second as well.
 */
#include "feedback/register_feedback_types.h"

#include "feedback/backdrop_shift.h"
#include "feedback/backdrops.h"
#include "feedback/brenk_hand.h"
#include "feedback/brenk_merge_camera.h"
#include "feedback/camera_target.h"
#include "feedback/collectables_manager.h"
#include "feedback/collectables_screenspace_destination.h"
#include "feedback/collectables_ui_effect.h"
#include "feedback/combo_text.h"
#include "feedback/effects_manager.h"
#include "feedback/finish_particles_manager.h"
#include "feedback/first_level_only.h"
#include "feedback/game_music.h"
#include "feedback/game_sounds.h"
#include "feedback/language_button.h"
#include "feedback/larger_text_toggle.h"
#include "feedback/level_map_ui.h"
#include "feedback/level_stars.h"
#include "feedback/music_toggle.h"
#include "feedback/no_money_text_toggler.h"
#include "feedback/pulsate.h"
#include "feedback/pulsate_image_color.h"
#include "feedback/reduced_motion_toggle.h"
#include "feedback/rewards.h"
#include "feedback/second_chance.h"
#include "feedback/skin_shop.h"
#include "feedback/skin_shop_ui.h"
#include "feedback/sounds_toggle.h"
#include "feedback/target_progress.h"
#include "feedback/text_bubble.h"
#include "feedback/text_bubble_caller.h"
#include "feedback/text_bubbles_manager.h"
#include "feedback/text_bubbles_pool_manager.h"
#include "feedback/vibration_toggle.h"
#include "feedback/vibro_manager.h"
#include "feedback/vibro_manager_helper.h"
#include "feedback/vibro_settings.h"
#include "platform/bound_event.h"
#include "platform/type_registry.h"

void RegisterFeedbackTypes(engine::TypeRegistry& registry) {
    registry.Register<ComboText>();
    registry.Register<FinishParticlesManager>();
    registry.Register<Pulsate>();
    registry.Register<LevelStars>();
    registry.Register<SecondChance>();
    registry.Register<SkinShop>();
    registry.Register<BackdropShop>();
    registry.Register<Backdrops>();
    registry.Register<ShopUI>();
    // The concrete buttons are registered, here and for the level map below; their base
    // OpenScreenButton has a protected constructor and no TypeName of its own.
    registry.Register<ShopButton>();
    registry.Register<LevelMapUI>();
    registry.Register<LevelMapButton>();
    registry.Register<PulsateImageColor>();
    registry.Register<EffectsManager>();
    registry.Register<VibroManager>();
    registry.Register<VibroManagerHelper>();
    registry.Register<VibrationToggle>();
    registry.Register<SoundsToggle>();
    registry.Register<GameSounds>();
    registry.Register<MusicToggle>();
    registry.Register<GameMusic>();
    registry.Register<ReducedMotionToggle>();
    registry.Register<LargerTextToggle>();
    registry.Register<LargerTextSetting>();
    registry.Register<VibroSettings>();
    registry.Register<LanguageButton>();
    // the tutorial hand, the merge camera and the camera target
    registry.Register<BrenkHand>();
    registry.Register<BrenkMergeCamera>();
    registry.Register<BackdropShift>();
    registry.Register<CameraTarget>();
    registry.Register<FirstLevelOnly>();
    // score bubbles, coins and the rewards that drive them
    registry.Register<TextBubble>();
    registry.Register<TextBubbleCaller>();
    registry.Register<TextBubblesManager>();
    registry.Register<TextBubblesPoolManager>();
    registry.Register<CollectablesManager>();
    registry.Register<CollectablesUIEffect>();
    registry.Register<CollectablesScreenspaceDestination>();
    registry.Register<NoMoneyTextToggler>();
    // Rewards takes the bubble and coin managers from their Instance() and looks up the coin
    // counter and the burst in the scene, so it has no authored links to them; where one is
    // absent, that part of the feedback is skipped.
    registry.Register<Rewards>();
    registry.Register<TargetProgress>();

    // The strings are separate from the C++ names: renaming a method leaves its string as it was,
    // and changing a string breaks whatever still asks for the old one.
    engine::BoundMethods::Register("Next", &ComboText::Next);
    engine::BoundMethods::Register("DoPulse", &Pulsate::DoPulse);
    // The same name as the line above, for another class: the name alone does not tell the two
    // methods apart, the class of the member pointer does.
    engine::BoundMethods::Register("DoPulse", &PulsateImageColor::DoPulse);
    engine::BoundMethods::Register("OnVibrationFlagChanged", &VibroManager::OnVibrationFlagChanged);
    engine::BoundMethods::Register("AndroidRequirement", &VibroManager::AndroidRequirement);
    engine::BoundMethods::Register<TextBubbleCaller>("RequestTextBubble",
                                                     &TextBubbleCaller::RequestTextBubble);
    // Rewards also calls this method directly when a level is won, so an event bound to it that
    // fires on a win makes a second call.
    engine::BoundMethods::Register<CollectablesManager>("AddCollectedOnLevelToTotal",
                                                        &CollectablesManager::AddCollectedOnLevelToTotal);
    engine::BoundMethods::Register<CollectablesManager>("SaveCurrentAmount",
                                                        &CollectablesManager::SaveCurrentAmount);
    // The cast picks the overload without arguments, the form Rewards calls too; the bare address
    // of an overloaded method would not say which one is meant.
    engine::BoundMethods::Register<CollectablesUIEffect>(
        "DoEffect", static_cast<void (CollectablesUIEffect::*)()>(&CollectablesUIEffect::DoEffect));
}
