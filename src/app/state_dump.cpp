/*
 * Gathers one snapshot of the running game into an ordered JSON object. DumpState works from the
 * clock and game state to the level, the board, the player, the switches and device counters, and
 * ends with the saved preferences. Managers are looked up anew on every call and each is tested
 * before use, so a partly built scene gives a shorter object rather than a failure.
 */
#include "app/state_dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "board/spawner.h"
#include "feedback/collectables_manager.h"
#include "feedback/combo_text.h"
#include "feedback/game_music.h"
#include "feedback/vibro_manager.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "foundation/motion_settings.h"
#include "platform/audio/audio.h"
#include "platform/clipboard/clipboard.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "player/shot_limit.h"

// Keys are written out in the order they are first assigned here, so moving a block moves its
// fields in the output. Callers may extend or replace entries, as mergeshot_state does with
// "haptics".
nlohmann::ordered_json DumpState() {
    nlohmann::ordered_json state;
    state["frame"] = engine::Time::frameCount();
    state["time"] = engine::Time::time();
    if (GameStateManagerBase* game = GameStateManagerBase::Instance())
        state["gameState"] = ToString(game->GameState());

    // Fetched ahead of the level block because both the level's target and the board below need
    // it.
    Spawner* spawner = Spawner::Instance();
    if (LevelManagerBase* levels = LevelManagerBase::Instance()) {
        if (levels->levelIndex) state["levelIndex"] = levels->CurrentLevelIndex();
        if (const auto& info = levels->latestLevelInfo()) {
            nlohmann::ordered_json level{
                {"name", info->level_name}, {"number", info->level_number}, {"loop", info->level_loop}};
            if (spawner) {
                level["target"] = spawner->spawnInfo.target;
                // The target is an index, and the table turns it into the number shown: in the
                // header's example, index 1 gives 4.
                level["targetValue"] =
                    Spawner::IndexToValue.at(static_cast<std::size_t>(spawner->spawnInfo.target));
            }
            if (engine::Scene* scene = engine::Scene::Current())
                if (const ShotLimit* shots = scene->FindFirst<ShotLimit>()) {
                    // The limit is written even without a running counter; "shotsLeft" needs the
                    // shared variable to be set.
                    level["shotLimit"] = shots->limit();
                    if (shots->shotsLeft) level["shotsLeft"] = shots->shotsLeft->Value();
                }
            // The assignment copies `level`, so whatever belongs in it has to be added before this
            // line.
            state["level"] = level;
        }
    }

    // With a spawner but no balls the board is an empty array; without a spawner the key is
    // absent.
    if (spawner) {
        nlohmann::ordered_json board = nlohmann::ordered_json::array();
        for (const engine::Ref<Ball>& ball : spawner->balls) {
            // Empty references are skipped, so an entry's place in the array need not match its
            // place in `balls`.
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
        // Null is tested first, since a null current state would otherwise match any state pointer
        // that is itself null.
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

    // The switches as played, and what the run asked of the devices.
    auto* vibro = scene ? scene->FindFirst<VibroManager>() : nullptr;
    // The component's own switch wins; the static one answers when the scene has no such
    // component.
    state["vibration"] = vibro ? vibro->vibrationEnabled : VibroManager::VibrationEnabled();
    state["sound"] = !engine::Audio::Muted();
    state["reducedMotion"] = MotionSettings::Reduced();
    state["largerText"] = engine::Text::SizeScale() > 1;
    state["language"] = engine::Strings::kCodes[static_cast<std::size_t>(engine::Strings::Language())];
    // The volume is rounded to two decimals, so 0.456 is written as 0.46.
    if (auto* music = scene ? scene->FindFirst<GameMusic>() : nullptr)
        state["music"] = {{"enabled", music->enabled()},
                          {"playing", engine::Audio::MusicPlaying()},
                          {"volume", std::round(engine::Audio::MusicVolume() * 100.0) / 100.0}};
    if (auto* combo = scene ? scene->FindFirst<ComboText>() : nullptr) state["combo"] = combo->comboCount;
    // Starts as an object so that a run without requests gives {} and not null.
    nlohmann::ordered_json haptics = nlohmann::ordered_json::object();
    const auto& requests = engine::Haptics::RequestCounts();
    for (int kind = 0; kind < engine::kHapticKindCount; ++kind)
        if (requests[kind] > 0) haptics[engine::kHapticKindNames[kind]] = requests[kind];
    if (engine::Haptics::VibrateCount() > 0) haptics["Vibrate"] = engine::Haptics::VibrateCount();
    state["haptics"] = haptics;
    if (engine::Clipboard::RequestCount() > 0)
        state["clipboard"] = {{"text", engine::Clipboard::LastText()},
                              {"requests", engine::Clipboard::RequestCount()}};
    // Written only when true: a missing key means no daily level is in play.
    if (const LevelManagerBase* levels = LevelManagerBase::Instance(); levels && levels->DailyInPlay())
        state["daily"] = true;
    nlohmann::ordered_json sounds = nlohmann::ordered_json::object();
    // Counts under the same name add up, starting from 0: entries of 2 and 3 would give 5.
    for (const auto& [name, count] : engine::Audio::PlayCounts())
        sounds[name] = sounds.value(name, 0) + count;
    state["sounds"] = sounds;
    if (const CollectablesManager* coins = CollectablesManager::Instance())
        state["coins"] = {{"total", coins->Total()}, {"level", coins->OnLevel()}};

    // Built in one go: the keys come sorted and unique, and adding them one by one to an ordered
    // object searches it on every insertion (quadratic in the number of keys).
    const std::vector<std::pair<std::string, int>> saved = engine::Prefs::All();
    // Both iterators must come from the same vector, which is why the preferences are held in
    // `saved` first.
    state["prefs"] = nlohmann::ordered_json::object_t(saved.begin(), saved.end());
    return state;
}
