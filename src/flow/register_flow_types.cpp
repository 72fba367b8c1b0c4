/*
 * Fills the caller's registry with one Register call per component or asset type and keeps no
 * state of its own. A scene or level file that names one of these types can be loaded only after
 * this has run, and a new flow type needs its own line here.
 */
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
    registry.Register<GameStateManager>();
    registry.Register<LevelManager>();
    registry.Register<InputManager>();
    registry.Register<MainMenuTap>();
    registry.Register<ReinitializationManager>();
    registry.Register<LevelProgress>();
    registry.Register<Finish>();
    registry.Register<ActiveStateFromGameState>();
    registry.Register<EnabledStateFromGameState>();
    registry.Register<StateEventFromGameState>();
    registry.Register<FloatVariableFromGameState>();
    registry.Register<Levels>();
    // LevelPars has no header of its own; it comes in with flow/star_rating.h.
    registry.Register<LevelPars>();
    registry.Register<GameStates>();
    registry.Register<GameStateSO>();
}
