#include "app/game.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "app/input_script.h"
#include "autoplay/autoplay.h"
#include "app/state_dump.h"
#include "board/game_random.h"
#include "board/register_board_types.h"
#include "flow/register_flow_types.h"
#include "foundation/register_foundation_types.h"
#include "player/register_player_types.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// A bot run that has not completed its levels by then is stuck: an hour of play at 60 fps.
constexpr int kAutoplayFrameCap = 60 * 60 * 60;

void WriteStateFile(const std::string& path, const Autoplay* bot) {
    nlohmann::ordered_json state = DumpState();
    if (bot) {
        state["levelsCompleted"] = bot->completed().size();
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const Autoplay::LevelResult& level : bot->completed())
            levels.push_back({{"name", level.name}, {"shots", level.shots}, {"frames", level.frames}});
        state["levels"] = levels;
    }
    std::ofstream out(path, std::ios::trunc);
    out << state.dump(2) << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write the state file " + path);
}

}  // namespace

void RegisterAllTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    engine::RegisterEngineTypes(registry);
    RegisterFoundationTypes(registry);
    RegisterBoardTypes(registry);
    RegisterFlowTypes(registry);
    RegisterPlayerTypes(registry);
}

int RunHeadless(const AppOptions& options) {
    std::string assets = options.assetsDir.empty() ? MERGESHOT_ASSETS_DIR : options.assetsDir;
    engine::Assets::SetRoot(assets);
    engine::Resources::SetRoot(options.resourcesDir.empty() ? (std::filesystem::path(assets) / "resources").string()
                                                            : options.resourcesDir);
    if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile))
        throw std::runtime_error("cannot write the log file " + options.logFile);
    engine::Prefs::Open(options.dataDir);
    RegisterAllTypes();

    GameRandom().seed(options.seed ? *options.seed : std::random_device{}());
    engine::Input::SetScreenSize({static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
    engine::ScriptedInput script;
    std::unique_ptr<Autoplay> bot;
    if (options.autoplay) {
        if (!options.inputFile.empty()) throw std::runtime_error("--autoplay and --input both drive the pointer: pick one");
        bot = std::make_unique<Autoplay>();
        engine::Input::SetSource(bot.get());
    } else if (!options.inputFile.empty()) {
        LoadInputScript(options.inputFile, engine::Input::screenSize(), script);
        engine::Input::SetSource(&script);
    }

    engine::Scene scene;
    engine::LoadScene(scene, (std::filesystem::path(assets) / "scenes" / "main.json").string());
    const bool untilLevels = bot && options.levels > 0;
    const int frameLimit = untilLevels && !options.framesGiven ? kAutoplayFrameCap : options.frames;
    int exitCode = 0;
    for (int frame = 0; frame < frameLimit; ++frame) {
        scene.Step(kHeadlessFrameSeconds);
        if (untilLevels && static_cast<int>(bot->completed().size()) >= options.levels) break;
    }
    if (untilLevels && static_cast<int>(bot->completed().size()) < options.levels) {
        engine::Log::Error("Autoplay completed " + std::to_string(bot->completed().size()) + " of " +
                           std::to_string(options.levels) + " levels in " + std::to_string(frameLimit) + " frames");
        exitCode = 1;
    }
    engine::Prefs::Save();
    if (!options.stateOutFile.empty()) WriteStateFile(options.stateOutFile, bot.get());
    engine::Input::SetSource(nullptr);
    return exitCode;
}
