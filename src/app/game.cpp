#include "app/game.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "app/input_script.h"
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

void WriteStateFile(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    out << DumpState().dump(2) << '\n';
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
    if (!options.inputFile.empty()) {
        LoadInputScript(options.inputFile, engine::Input::screenSize(), script);
        engine::Input::SetSource(&script);
    }

    engine::Scene scene;
    engine::LoadScene(scene, (std::filesystem::path(assets) / "scenes" / "main.json").string());
    scene.Run(options.frames, kHeadlessFrameSeconds);
    engine::Prefs::Save();
    if (!options.stateOutFile.empty()) WriteStateFile(options.stateOutFile);
    engine::Input::SetSource(nullptr);
    return 0;
}
