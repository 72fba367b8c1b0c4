/*
 * Hands the registry each component and data asset type of the board; a new type needs its own
 * line here before templates can name it.
 */
#include "board/register_board_types.h"

#include "board/ball.h"
#include "board/ball_parameters.h"
#include "board/ball_skins.h"
#include "board/highlight.h"
#include "board/level.h"
#include "board/spawner.h"
#include "board/squash.h"

void RegisterBoardTypes(engine::TypeRegistry& registry) {
    registry.Register<Ball>();
    registry.Register<Squash>();
    registry.Register<Highlight>();
    registry.Register<Spawner>();
    registry.Register<Level>();
    registry.Register<BallParameters>();
    registry.Register<BallSkins>();
}
