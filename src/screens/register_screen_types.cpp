/*
 * Adds the screen classes to the type registry and binds one developer-panel method by name, so
 * that authored scenes can create and wire them. A new widget has to be listed here before a scene
 * can name it, because a scene with an unregistered component type is refused with an error. The
 * call takes the registry as a parameter, while the bound method goes into a static table.
 */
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
    // UIManagerBase has a TypeName too but is not listed: its constructor is protected, so only
    // the derived class can be created.
    registry.Register<UIManager>();
    registry.Register<MainMenuUI>();
    registry.Register<DailyButton>();
    registry.Register<DailyLevelName>();
    registry.Register<InGameUI>();
    registry.Register<LevelCompleteUI>();
    registry.Register<LevelFailedUI>();
    registry.Register<SettingsUI>();
    registry.Register<GenericUI>();
    registry.Register<ButtonClickedEventRaiser>();
    registry.Register<TextFromVariable>();
    registry.Register<TextFromStringVariable>();
    registry.Register<PercentageTextFromFloatVariable>();
    registry.Register<ImageColorFromFloatVariable>();
    registry.Register<ImageEnabledStateFromBoolVariable>();
    registry.Register<ImageFillFromFloatVariable>();
    registry.Register<ImageFillFromFloatVariableRemapped>();
    registry.Register<SliderToVariable>();
    registry.Register<ToggleToVariable>();
    registry.Register<ButtonToVariable>();
    registry.Register<MouseInputToBoolVariable>();
    registry.Register<MousePositionToVectorVariable>();
    registry.Register<PositionFromVectorVariable>();
    registry.Register<PositionToVectorVariable>();
    registry.Register<AnimatorParameterFromNumericVariable>();
    registry.Register<AnimatorTriggerFromNumericVariable>();
    // The two converters do nothing at run time, but a scene that carries them loads only while
    // they are registered.
    registry.Register<BoolFromIntVariableComparison>();
    registry.Register<FloatVariableFromIntVariableRemapped>();
    registry.Register<DeveloperPanel>();
    registry.Register<UIScreensBlends>();
    // Authored events refer to the method by this string, so it must stay the same even if the C++
    // method is renamed.
    engine::BoundMethods::Register("CompleteLevel", &DeveloperPanel::CompleteLevel);
}
