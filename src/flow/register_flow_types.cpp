#include "flow/register_flow_types.h"

#include "flow/active_state_from_game_state.h"
#include "flow/enabled_state_from_game_state.h"
#include "flow/finish.h"
#include "flow/float_variable_from_game_state.h"
#include "flow/game_state_manager.h"
#include "flow/game_states.h"
#include "flow/input_manager.h"
#include "flow/level_manager.h"
#include "flow/level_progress.h"
#include "flow/levels.h"
#include "flow/main_menu_tap.h"
#include "flow/star_rating.h"
#include "flow/state_event_from_game_state.h"
#include "foundation/reinitialization_manager.h"

void RegisterFlowTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<GameStateManager>("GameStateManager");
    registry.RegisterComponent<LevelManager>("LevelManager");
    registry.RegisterComponent<InputManager>("InputManager");
    registry.RegisterComponent<MainMenuTap>("MainMenuTap");
    registry.RegisterComponent<ReinitializationManager>("ReinitializationManager");
    registry.RegisterComponent<LevelProgress>("LevelProgress");
    registry.RegisterComponent<Finish>("Finish");
    registry.RegisterComponent<ActiveStateFromGameState>("ActiveStateFromGameState");
    registry.RegisterComponent<EnabledStateFromGameState>("EnabledStateFromGameState");
    registry.RegisterComponent<StateEventFromGameState>("StateEventFromGameState");
    registry.RegisterComponent<FloatVariableFromGameState>("FloatVariableFromGameState");
    registry.RegisterAsset<Levels>("Levels");
    registry.RegisterAsset<LevelPars>("LevelPars");
    registry.RegisterAsset<GameStates>("GameStates");
    registry.RegisterAsset<GameStateSO>("GameStateSO");
}
