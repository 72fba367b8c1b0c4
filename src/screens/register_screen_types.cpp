#include "screens/register_screen_types.h"

#include "platform/bound_event.h"
#include "platform/type_registry.h"
#include "screens/animator_widgets.h"
#include "screens/button_clicked_event_raiser.h"
#include "screens/daily_button.h"
#include "screens/daily_level_name.h"
#include "screens/developer_panel.h"
#include "screens/generic_ui.h"
#include "screens/image_widgets.h"
#include "screens/in_game_ui.h"
#include "screens/input_widgets.h"
#include "screens/level_complete_ui.h"
#include "screens/level_failed_ui.h"
#include "screens/main_menu_ui.h"
#include "screens/pointer_widgets.h"
#include "screens/position_widgets.h"
#include "screens/settings_ui.h"
#include "screens/text_from_variable.h"
#include "screens/text_widgets.h"
#include "screens/ui_manager.h"
#include "screens/ui_screens_blends.h"
#include "screens/variable_conversions.h"

void RegisterScreenTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIManager>("UIManager");
    registry.RegisterComponent<MainMenuUI>("MainMenuUI");
    registry.RegisterComponent<DailyButton>("DailyButton");
    registry.RegisterComponent<DailyLevelName>("DailyLevelName");
    registry.RegisterComponent<InGameUI>("InGameUI");
    registry.RegisterComponent<LevelCompleteUI>("LevelCompleteUI");
    registry.RegisterComponent<LevelFailedUI>("LevelFailedUI");
    registry.RegisterComponent<SettingsUI>("SettingsUI");
    registry.RegisterComponent<GenericUI>("GenericUI");
    registry.RegisterComponent<ButtonClickedEventRaiser>("ButtonClickedEventRaiser");
    registry.RegisterComponent<TextFromVariable>("TextFromVariable");
    registry.RegisterComponent<TextFromStringVariable>("TextFromStringVariable");
    registry.RegisterComponent<PercentageTextFromFloatVariable>("PercentageTextFromFloatVariable");
    registry.RegisterComponent<ImageColorFromFloatVariable>("ImageColorFromFloatVariable");
    registry.RegisterComponent<ImageEnabledStateFromBoolVariable>("ImageEnabledStateFromBoolVariable");
    registry.RegisterComponent<ImageFillFromFloatVariable>("ImageFillFromFloatVariable");
    registry.RegisterComponent<ImageFillFromFloatVariableRemapped>("ImageFillFromFloatVariableRemapped");
    registry.RegisterComponent<SliderToVariable>("SliderToVariable");
    registry.RegisterComponent<ToggleToVariable>("ToggleToVariable");
    registry.RegisterComponent<ButtonToVariable>("ButtonToVariable");
    registry.RegisterComponent<MouseInputToBoolVariable>("MouseInputToBoolVariable");
    registry.RegisterComponent<MousePositionToVectorVariable>("MousePositionToVectorVariable");
    registry.RegisterComponent<PositionFromVectorVariable>("PositionFromVectorVariable");
    registry.RegisterComponent<PositionToVectorVariable>("PositionToVectorVariable");
    registry.RegisterComponent<AnimatorParameterFromNumericVariable>("AnimatorParameterFromNumericVariable");
    registry.RegisterComponent<AnimatorTriggerFromNumericVariable>("AnimatorTriggerFromNumericVariable");
    registry.RegisterComponent<BoolFromIntVariableComparison>("BoolFromIntVariableComparison");
    registry.RegisterComponent<FloatVariableFromIntVariableRemapped>("FloatVariableFromIntVariableRemapped");
    registry.RegisterComponent<DeveloperPanel>("DeveloperPanel");
    registry.RegisterAsset<UIScreensBlends>("UIScreensBlends");
    engine::BoundMethods::Register("CompleteLevel", &DeveloperPanel::CompleteLevel);
}
