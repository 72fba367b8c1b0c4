#include "app/game.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "app/state_dump.h"
#include "autoplay/autoplay.h"
#include "board/game_random.h"
#include "flow/level_manager.h"
#include "game_types.h"
#include "levelgen/difficulty_curve.h"
#include "levelgen/level_generator.h"
#include "platform/asset.h"
#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

// A bot run that has not completed its levels by then is stuck: ten minutes of play at 60 fps per
// level asked for (the bot needs well under one for any shipped level).
constexpr long long kAutoplayFramesPerLevel = 60 * 60 * 10;

std::string AssetsOf(const AppOptions& options) {
    return options.assetsDir.empty() ? MERGESHOT_ASSETS_DIR : options.assetsDir;
}

// Everything the scene needs before it loads: where the data is, the saved progress, the types
// that files may name, the random sequence and the screen.
// A folder or file of the shipped layout, refused when a link takes it out of the assets.
std::string InsideAssets(const std::string& assets, const std::string& relative) {
    try {
        return engine::ResolveBelow(assets, relative);
    } catch (const engine::AssetError& e) {
        throw std::runtime_error(std::string("the assets' ") + e.what());
    }
}

void Prepare(const AppOptions& options) {
    std::string assets = AssetsOf(options);
    engine::Assets::SetRoot(assets);
    // A folder given on the command line is trusted; the default one must be part of the assets.
    engine::Resources::SetRoot(options.resourcesDir.empty() ? InsideAssets(assets, "resources")
                                                            : options.resourcesDir);
    if (std::string problem; !options.logFile.empty() && !engine::Log::OpenFile(options.logFile, &problem))
        throw std::runtime_error("cannot write the log file " + options.logFile + ": " + problem);
    if (options.prefsInMemory)
        engine::Prefs::OpenInMemory();
    else
        engine::Prefs::Open(options.dataDir);
    RegisterGameTypes(engine::TypeRegistry::Instance());
    engine::Audio::SetMuted(options.mute);  // the sound switch may mute it further as the scene loads
    GameRandom().seed(options.seed ? *options.seed : std::random_device{}());
    engine::Input::SetScreenSize(
        {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
    if (options.autoplay && !options.inputFile.empty())
        throw std::runtime_error("--autoplay and --input both drive the pointer: pick one");
}

// The scene to run: the main scene unless --scene names another, found as given or below the
// assets folder.
std::string ScenePathOf(const AppOptions& options) {
    const std::filesystem::path assets = AssetsOf(options);
    if (options.scenePath.empty()) return InsideAssets(assets.string(), "scenes/main.json");
    const std::filesystem::path given = options.scenePath;
    if (std::filesystem::exists(given) || given.is_absolute()) return given.string();
    if (std::filesystem::exists(assets / given)) return InsideAssets(assets.string(), given.generic_string());
    throw std::runtime_error("--scene: no scene file " + options.scenePath + " here or in " +
                             assets.string());
}

// After the listed levels the game goes on with made ones, as the difficulty curve asks for them,
// with the limits measured for them where there are some. Assets without a curve (a test's own
// folder) loop over the list's tail as before.
void InstallLevelMaker(const std::string& assets) {
    constexpr const char* kCurve = "levels/difficulty_curve.json";
    constexpr const char* kRated = "levels/rated_limits.json";
    const std::filesystem::path folder(assets);
    if (!std::filesystem::exists(folder / kCurve)) return LevelManager::SetLevelMaker({});
    std::shared_ptr<DifficultyCurve> curve = engine::Assets::Load<DifficultyCurve>(kCurve);
    std::shared_ptr<RatedShotLimits> rated =
        std::filesystem::exists(folder / kRated) ? engine::Assets::Load<RatedShotLimits>(kRated) : nullptr;
    LevelManager::SetLevelMaker(
        [curve, rated](int number) { return GenerateLevelTemplate(*curve, number, rated.get()); });
}

}  // namespace

void Game::Ready(const AppOptions& options) {
    assets_ = AssetsOf(options);
    Prepare(options);
    if (options.autoplay) {
        bot_ = std::make_unique<Autoplay>(Autoplay::Timing{options.tapSpread, options.seed.value_or(1)});
        engine::Input::SetSource(bot_.get());
    } else if (!options.inputFile.empty()) {
        LoadInputScript(options.inputFile, engine::Input::screenSize(), script_);
        engine::Input::SetSource(&script_);
    }
}

Game::Game(const AppOptions& options) {
    Ready(options);
    InstallLevelMaker(assets_);
    engine::LoadScene(scene_, ScenePathOf(options));
}

Game::Game(const AppOptions& options, Sliced) {
    Ready(options);
    loader_ = std::make_unique<engine::SceneLoader>(scene_, ScenePathOf(options));
    levelMakerDue_ = true;
}

bool Game::LoadSome(std::chrono::steady_clock::duration budget) {
    if (levelMakerDue_) {
        levelMakerDue_ = false;
        InstallLevelMaker(assets_);
        return false;
    }
    if (loader_ && loader_->Continue(budget)) loader_.reset();
    return !loader_;
}

Game::~Game() {
    LevelManager::SetLevelMaker({});
    engine::Input::SetSource(nullptr);
    engine::Prefs::Flush();
}

nlohmann::ordered_json Game::State() const {
    nlohmann::ordered_json state = DumpState();
    if (bot_) {
        state["levelsCompleted"] = bot_->completedCount();
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const Autoplay::LevelResult& level : bot_->completed())
            levels.push_back({{"name", level.name}, {"shots", level.shots}, {"frames", level.frames}});
        state["levels"] = levels;
    }
    return state;
}

void Game::WriteState(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << State().dump(2) << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write the state file " + path);
}

bool Game::LevelsReached(const AppOptions& options) const {
    return bot_ && options.levels > 0 && static_cast<long long>(bot_->completedCount()) >= options.levels;
}

int Game::LevelsExitCode(const AppOptions& options, long long frames) const {
    if (!bot_ || options.levels <= 0 || LevelsReached(options)) return 0;
    engine::Log::Error("Autoplay completed " + std::to_string(bot_->completedCount()) + " of " +
                       std::to_string(options.levels) + " levels in " + std::to_string(frames) + " frames");
    return 1;
}

int RunHeadless(const AppOptions& options) {
    Game game(options);
    const bool untilLevels = game.bot() && options.levels > 0;
    const long long frameLimit =
        untilLevels && !options.framesGiven ? kAutoplayFramesPerLevel * options.levels : options.frames;
    long long frame = 0;
    while (frame < frameLimit && !game.LevelsReached(options)) {
        game.Step();
        ++frame;
    }
    const int exitCode = game.LevelsExitCode(options, frameLimit);
    if (!options.stateOutFile.empty()) game.WriteState(options.stateOutFile);
    return exitCode;
}
