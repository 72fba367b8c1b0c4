/*
 * Ties the player's types to the string names the registry knows them by, with components and data
 * assets going through separate calls.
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
    registry.RegisterComponent<FSM::PlayerController>("PlayerController");
    registry.RegisterComponent<CameraFraming>("CameraFraming");
    registry.RegisterComponent<CameraFollow>("CameraFollow");
    // BaseState is left out as the common base of the three states; CurvedLerp needs no entry
    // because JumpParameters holds it by value.
    registry.RegisterAsset<FSM::IdleState>("IdleState");
    registry.RegisterAsset<FSM::AttackState>("AttackState");
    registry.RegisterAsset<FSM::RecoilState>("RecoilState");
    registry.RegisterAsset<FSM::JumpParameters>("JumpParameters");
    registry.RegisterComponent<ShotLimit>("ShotLimit");
}
