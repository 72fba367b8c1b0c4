#pragma once
// The shipped game booted the way the executable boots it (the app's own `Game`), stepped in this
// process at 1/60 s on a scratch folder of its own, played with scripted taps at the places where
// its buttons are laid out, and read the way a player reads it: which screen is up, what its
// texts say. Tests reach it through `GameJourney` (support/game_journey.h); the window harnesses
// and the benchmarks hold one directly.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "flow/game_state_manager_base.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"

namespace test_support {

// The random sequence of a game nobody seeded: the generator's own default.
inline constexpr unsigned kUnseeded = std::mt19937::default_seed;

class GameUnderTest {
public:
    // `tag` names the scratch folder.
    explicit GameUnderTest(std::string_view tag = "journey") : scratch_(tag), dir_(scratch_.path()) {
        std::filesystem::create_directories(dir_ / "data");
    }
    ~GameUnderTest() { Shutdown(); }
    GameUnderTest(const GameUnderTest&) = delete;
    GameUnderTest& operator=(const GameUnderTest&) = delete;

    // What a boot starts from: headless, seed 1, the saved progress in the scratch folder's data/.
    AppOptions Options() const {
        AppOptions options;
        options.headless = true;
        options.dataDir = (dir_ / "data").string();
        options.seed = 1;
        return options;
    }
    // A level (or any template) of the test's own in the scratch folder's resources/; a boot
    // with `UseOwnResources` loads its levels from there.
    void WriteResource(const std::string& name, std::string_view text) {
        std::filesystem::create_directories(dir_ / "resources");
        std::ofstream(dir_ / "resources" / name) << text;
    }
    // A copy of the file at `from` in resources/, under its own name.
    void CopyResource(const std::filesystem::path& from) {
        std::filesystem::create_directories(dir_ / "resources");
        std::filesystem::copy_file(from, dir_ / "resources" / from.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    AppOptions UseOwnResources(AppOptions options) const {
        options.resourcesDir = (dir_ / "resources").string();
        return options;
    }

    // Starts the game with exactly `options`; with neither an input file nor the bot the taps are
    // this object's from the first frame.
    void Start(const AppOptions& options) {
        Shutdown();
        game_ = std::make_unique<Game>(options);
        if (options.inputFile.empty() && !options.autoplay) TakeOverTheTaps();
    }
    // Starts the game with the options of `Options()` and `seed`.
    void StartWithSeed(unsigned seed) {
        AppOptions options = Options();
        options.seed = seed;
        Start(options);
    }
    // Starts the game on a data folder holding `saved`, headless and with seed 1 whatever
    // `options` says.
    void Boot(const nlohmann::json& saved, AppOptions options = {}) {
        std::ofstream(dir_ / "data" / "prefs.json") << saved.dump();
        options.headless = true;
        options.dataDir = (dir_ / "data").string();
        options.seed = 1;
        Start(options);
    }
    void TakeOverTheTaps() { engine::Input::SetSource(&taps_); }
    // Ends the game (if one runs) and gives the pointer back.
    void Shutdown() {
        engine::Input::SetSource(nullptr);
        game_.reset();
    }

    // The running game (as a pointer would give it: a const holder still steps it).
    Game& game() const { return *game_; }
    engine::Scene& scene() const { return game_->scene(); }
    const std::filesystem::path& folder() const { return dir_; }
    engine::ScriptedInput& taps() { return taps_; }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) game_->Step();
    }
    GameState State() const { return GameStateManagerBase::Instance()->GameState(); }
    // The object at `path` below the UI ("MainMenu/Contents/SettingsButton"); throws when there is none.
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* ui = game_->scene().FindObject("UI");
        engine::Transform* found = ui ? ui->transform().Find(path) : nullptr;
        if (!found) throw std::runtime_error("no UI/" + path);
        return found->gameObject();
    }
    bool Shows(const std::string& path) { return Find(path).activeInHierarchy(); }
    const std::string& TextOf(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    engine::Rect RectOf(const std::string& path) {
        return Find(path).GetComponent<engine::RectTransform>()->screenRect();
    }
    // A tap where the element is drawn, then time for the screens to change.
    void Tap(const std::string& path, int framesAfter) {
        taps_.Tap(engine::Time::frameCount() + 2, RectOf(path).center());
        Run(framesAfter);
    }

protected:
    TempDir scratch_;
    std::filesystem::path dir_;
    engine::ScriptedInput taps_;
    std::unique_ptr<Game> game_;
};

}  // namespace test_support
