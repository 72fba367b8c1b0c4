#include "screens/register_screen_types.h"

#include "platform/type_registry.h"
#include "screens/button_clicked_event_raiser.h"
#include "screens/generic_ui.h"
#include "screens/in_game_ui.h"
#include "screens/level_complete_ui.h"
#include "screens/level_failed_ui.h"
#include "screens/main_menu_ui.h"
#include "screens/settings_ui.h"
#include "screens/text_from_variable.h"
#include "screens/ui_manager.h"
#include "screens/ui_screens_blends.h"

void RegisterScreenTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIManager>("UIManager");
    registry.RegisterComponent<MainMenuUI>("MainMenuUI");
    registry.RegisterComponent<InGameUI>("InGameUI");
    registry.RegisterComponent<LevelCompleteUI>("LevelCompleteUI");
    registry.RegisterComponent<LevelFailedUI>("LevelFailedUI");
    registry.RegisterComponent<SettingsUI>("SettingsUI");
    registry.RegisterComponent<GenericUI>("GenericUI");
    registry.RegisterComponent<ButtonClickedEventRaiser>("ButtonClickedEventRaiser");
    registry.RegisterComponent<TextFromVariable>("TextFromVariable");
    registry.RegisterAsset<UIScreensBlends>("UIScreensBlends");
}
