#include "board/register_board_types.h"

#include "board/ball.h"
#include "board/ball_parameters.h"
#include "board/ball_skins.h"
#include "board/highlight.h"
#include "board/level.h"
#include "board/spawner.h"
#include "board/squash.h"

void RegisterBoardTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Ball>("Ball");
    registry.RegisterComponent<Squash>("Squash");
    registry.RegisterComponent<Highlight>("Highlight");
    registry.RegisterComponent<Spawner>("Spawner");
    registry.RegisterComponent<Level>("Level");
    registry.RegisterAsset<BallParameters>("BallParameters");
    registry.RegisterAsset<BallSkins>("BallSkins");
}
