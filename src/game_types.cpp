/*
 * Fills one type registry by passing it to the engine's registration and then to each game
 * subsystem's, so that a single call covers them all.
 */
#include "game_types.h"

#include "analytics/register_analytics_types.h"
#include "board/register_board_types.h"
#include "feedback/register_feedback_types.h"
#include "flow/register_flow_types.h"
#include "foundation/register_foundation_types.h"
#include "levelgen/register_levelgen_types.h"
#include "platform/type_registry.h"
#include "player/register_player_types.h"
#include "rig/register_rig_types.h"
#include "screens/register_screen_types.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);
    // Each subsystem lists its own types; this function changes only when a whole subsystem is
    // added or removed.
    RegisterFoundationTypes(registry);
    RegisterBoardTypes(registry);
    RegisterFlowTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterScreenTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterAnalyticsTypes(registry);
    RegisterRigTypes(registry);
    RegisterLevelgenTypes(registry);
}
