#include "app/state_dump.h"

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/player_controller.h"
#include "player/shot_limit.h"

nlohmann::ordered_json DumpState() {
    nlohmann::ordered_json state;
    state["frame"] = engine::Time::frameCount();
    if (GameStateManagerBase* game = GameStateManagerBase::Instance())
        state["gameState"] = ToString(game->GameState());

    Spawner* spawner = Spawner::Instance();
    if (LevelManagerBase* levels = LevelManagerBase::Instance()) {
        if (levels->levelIndex) state["levelIndex"] = levels->CurrentLevelIndex();
        if (const auto& info = levels->latestLevelInfo()) {
            nlohmann::ordered_json level{
                {"name", info->level_name}, {"number", info->level_number}, {"loop", info->level_loop}};
            if (spawner) {
                level["target"] = spawner->spawnInfo.target;
                level["targetValue"] =
                    Spawner::IndexToValue.at(static_cast<std::size_t>(spawner->spawnInfo.target));
            }
            if (engine::Scene* scene = engine::Scene::Current())
                if (const ShotLimit* shots = scene->FindFirst<ShotLimit>()) {
                    level["shotLimit"] = shots->limit();
                    if (shots->shotsLeft) level["shotsLeft"] = shots->shotsLeft->Value();
                }
            state["level"] = level;
        }
    }

    if (spawner) {
        nlohmann::ordered_json board = nlohmann::ordered_json::array();
        for (const engine::Ref<Ball>& ball : spawner->balls) {
            if (!ball) continue;
            engine::Vec2i cell = ball->Position();
            board.push_back({{"name", ball->gameObject().name()},
                             {"x", cell.x},
                             {"y", cell.y},
                             {"index", ball->index},
                             {"value", Spawner::IndexToValue.at(static_cast<std::size_t>(ball->index))}});
        }
        state["board"] = board;
    }

    engine::Scene* scene = engine::Scene::Current();
    if (auto* player = scene ? scene->FindFirst<FSM::PlayerController>() : nullptr) {
        const char* stateName = player->currentState == nullptr               ? "none"
                                : player->currentState == player->idleState   ? "idleState"
                                : player->currentState == player->attackState ? "attackState"
                                : player->currentState == player->recoilState ? "recoilState"
                                                                              : "other";
        nlohmann::ordered_json entry{{"state", stateName},
                                     {"active", player->gameObject().activeInHierarchy()}};
        if (Ball* ball = player->ball()) entry["index"] = ball->index;
        state["player"] = entry;
    }

    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& [key, value] : engine::Prefs::All()) prefs[key] = value;
    state["prefs"] = prefs;
    return state;
}
