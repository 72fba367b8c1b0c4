/*
 * Hands the player's components, states and tuning asset to the caller's registry, one call per
 * class; Trajectory has no entry because it is a plain struct that PlayerController holds by value
 * and describes as a field.
 */
#include "player/register_player_types.h"

#include "player/attack_state.h"
#include "player/camera_follow.h"
#include "player/camera_framing.h"
#include "player/idle_state.h"
#include "player/jump_parameters.h"
#include "player/player_controller.h"
#include "player/recoil_state.h"
#include "player/shot_limit.h"

void RegisterPlayerTypes(engine::TypeRegistry& registry) {
    registry.Register<FSM::PlayerController>();
    registry.Register<CameraFraming>();
    registry.Register<CameraFollow>();
    registry.Register<FSM::IdleState>();
    registry.Register<FSM::AttackState>();
    registry.Register<FSM::RecoilState>();
    registry.Register<FSM::JumpParameters>();
    registry.Register<ShotLimit>();
}
