// mergeshot in a web page: the windowed game on the page's canvas, driven one frame per animation
// frame of the browser. The page (web/index.html) sizes the canvas; the game's files come packed
// with the page, the player's progress lives in the browser's storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/options.h"
#include "app/state_dump.h"
#include "app/windowed.h"
#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "foundation/culture_number_format.h"
#include "foundation/motion_settings.h"
#include "platform/asset.h"
#include "platform/clipboard/clipboard.h"
#include "platform/haptics/haptics.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sdl/renderer.h"
#include "platform/strings.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/web/early_input.h"
#include "platform/web/persistent_storage.h"
#include "platform/web/web_clipboard.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_sounds.h"
#include "player/shot_limit.h"
#include "screens/daily_level_name.h"
#include "screens/level_complete_ui.h"

namespace {

// The run lives as long as the page: the browser calls back into it every frame after main returns.
WindowedRun* theRun = nullptr;
int framesDrawn = 0;
bool soundsUnpacked = false;
bool gameBuilt = false;
bool programsBuilt = false;
bool numbersReady = false;
int framesWaitedForPrograms = 0;
std::string assetsFolder;

// How long one animation frame may go on loading the game: the browser gets its thread back
// well within a frame or two, and a tap or a scroll is never held up long.
constexpr double kLoadingMsPerFrame = 10;
// A browser that tells when a program is made (KHR_parallel_shader_compile) lets the game start
// once they all are; after this many frames it starts anyway, and waits for the rest as it
// draws with them.
constexpr int kMostFramesWaitedForPrograms = 60;

// clang-format off
EM_JS(void, ReportFrame, (int frame, double milliseconds), {
    if (Module.onGameFrame) Module.onGameFrame(frame, milliseconds);
});
EM_JS(void, ReportFirstPicture, (), {
    if (Module.onFirstPicture) Module.onFirstPicture();
});
// Whether the browser is done turning the sounds into WAV files (early_sounds.js).
EM_JS(int, SoundsDecoded, (), { return Module.soundsDecoded ? 1 : 0; });
EM_JS(void, ReportFailure, (const char* message), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
});
EM_JS(void, Announce, (const char* line), {
    if (Module.onAnnounce) Module.onAnnounce(UTF8ToString(line));
});
EM_JS(int, BrowserPrefersReducedMotion, (), {
    return window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// The languages the browser asks pages for, most wanted first, separated by commas, into `out`.
EM_JS(void, BrowserLanguages, (char* out, int size), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(list.join(','), out, size);
});
// The page's language, for a screen reader to speak the game's lines in it.
EM_JS(void, SetPageLanguage, (const char* code), { document.documentElement.lang = UTF8ToString(code); });
// clang-format on

// What a screen reader hears of the game, which draws all its words in WebGL: the level, its
// target and the shots left when the menu or play comes up, each shot's count after it, and the
// win or the fail, in the player's language, which the page is told. The page reads each line out
// through its live region. Looked at once a frame: the language, the game state and the shots left
// are three reads; the rest is read only when one of them moves.
class Announcer {
public:
    void Frame() {
        GameStateManagerBase* game = GameStateManagerBase::Instance();
        if (!game) return;
        if (const int language = engine::Strings::Language(); language != language_) {
            language_ = language;
            SetPageLanguage(engine::Strings::kCodes[static_cast<std::size_t>(language)]);
        }
        const GameState state = game->GameState();
        if (state != state_) {
            state_ = state;
            shotsLeft_ = FindShotsLeft();
            shotsSaid_ = shotsLeft_ ? shotsLeft_->Value() : 0;
            Say(StateLine(state));
        } else if (state == GameState::Gameplay && shotsLeft_ && shotsLeft_->Value() != shotsSaid_) {
            shotsSaid_ = shotsLeft_->Value();
            Say(ShotsLine(shotsSaid_) + ".");
        }
    }

private:
    static std::shared_ptr<IntVariable> FindShotsLeft() {
        engine::Scene* scene = engine::Scene::Current();
        const ShotLimit* shots = scene ? scene->FindFirst<ShotLimit>() : nullptr;
        return shots && shots->limit() > 0 ? shots->shotsLeft : nullptr;
    }

    static std::string ShotsLine(int left) {
        if (left <= 0) return engine::Strings::Get("say.no_shots");
        return engine::Strings::Count("say.shots_left", left);
    }

    std::string StateLine(GameState state) const {
        LevelManagerBase* levels = LevelManagerBase::Instance();
        if (!levels || !levels->latestLevelInfo()) return "";
        // The level as the player counts them, or the day's challenge as its pill names it.
        const std::string level =
            levels->DailyInPlay()
                ? DailyLevelName::NameOfStarted()
                : engine::Strings::Format("hud.level", levels->latestLevelInfo()->level_count);
        const std::string shots = shotsLeft_ ? " " + ShotsLine(shotsSaid_) + "." : "";
        switch (state) {
            case GameState::MainMenu:
            case GameState::Gameplay: {
                Spawner* spawner = Spawner::Instance();
                if (!spawner) return engine::Strings::Format("say.level", level) + shots;
                const int target =
                    Spawner::IndexToValue.at(static_cast<std::size_t>(spawner->spawnInfo.target));
                return engine::Strings::Format("say.level_target", level, target) + shots;
            }
            case GameState::LevelComplete:
                return engine::Strings::Format("say.complete", level);
            case GameState::LevelFailed:
                return engine::Strings::Format("say.failed", level) + shots;
            default:
                return "";
        }
    }

    void Say(const std::string& line) {
        if (line.empty() || line == said_) return;
        said_ = line;
        Announce(line.c_str());
    }

    GameState state_ = GameState::None;
    int language_ = -1;
    std::shared_ptr<IntVariable> shotsLeft_;
    int shotsSaid_ = 0;
    std::string said_;
};
Announcer theAnnouncer;

// The game is built across the browser's first animation frames, after the first picture: the
// scene a slice a frame, then (once the driver has made the programs, where it can tell) the
// devices; then it runs a frame at a time.
void BuildStep() {
    const double start = emscripten_get_now();
    // The programs, a compile or a link a frame: a driver that makes them only when asked about
    // them (as a browser's software one does) holds the page for each one it is asked about.
    engine::Renderer& renderer = theRun->game().scene().Service<engine::Renderer>();
    for (int step = 0; !programsBuilt && step < 3 && emscripten_get_now() - start < kLoadingMsPerFrame / 2;
         ++step)
        programsBuilt = renderer.BuildProgramsAStep();
    if (!programsBuilt && ++framesWaitedForPrograms > kMostFramesWaitedForPrograms) programsBuilt = true;
    if (!gameBuilt) {
        if (!SoundsDecoded()) return;  // the game's sounds are read as it loads
        if (!soundsUnpacked) {
            engine::UnpackSounds(assetsFolder + "/sounds");
            soundsUnpacked = true;
            EM_ASM(performance.mark('mergeshot sounds unpacked'));
        }
        const double left = kLoadingMsPerFrame - (emscripten_get_now() - start);
        if (left <= 0) return;
        if (!theRun->BuildGame(std::chrono::microseconds(static_cast<long long>(left * 1000)))) return;
        gameBuilt = true;
        EM_ASM(performance.mark('mergeshot game loaded'));
        return;
    }
    if (!programsBuilt) return;
    if (!numbersReady) {
        // Made once, on its first use: the first frame, which starts every number on screen,
        // would wait for it.
        CurrentCulture();
        numbersReady = true;
        return;
    }
    theRun->Start();
    engine::Haptics::SetBackend(engine::OpenWebHaptics());
    engine::Clipboard::SetBackend(engine::OpenWebClipboard());
    // Touches on the first picture fell on no game: they go, and its first frame starts untouched.
    engine::DropQueuedPointerEvents();
    EM_ASM(performance.mark('mergeshot game started'));
}

void OneFrame() {
    const double start = emscripten_get_now();
    try {
        if (!theRun->started()) return BuildStep();
        // The run never ends by itself in a page: a quit request (leaving the page) just stops
        // drawing with the page.
        theRun->Frame();
        theAnnouncer.Frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "mergeshot: %s\n", e.what());
        ReportFailure(e.what());
        return;
    }
    ReportFrame(++framesDrawn, emscripten_get_now() - start);
}

// The picture the game opens on, before it is built: its backdrop (the camera's gradient and the
// ground) from the main scene's camera and stage alone, drawn by the game's renderer and shown as
// the browser gets control back. The renderer then hands the driver the rest of its programs, to
// make while the game loads.
void DrawFirstPicture(const std::string& assets) {
    const std::string file = assets + "/scenes/main.json";
    const nlohmann::json scene = engine::ReadJsonFile(file);
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    for (const nlohmann::json& node : scene.at("objects")) {
        const std::string name = node.value("name", "");
        if (name == "Stage") roots.push_back(engine::BuildTree(node, file));
        if (name != "Main Camera") continue;
        // The camera as it stands in the file, without what frames it on the board.
        nlohmann::json camera = node;
        nlohmann::json& components = camera["components"];
        for (auto it = components.begin(); it != components.end();)
            it = it->value("type", "") == "Camera" ? std::next(it) : components.erase(it);
        roots.push_back(engine::BuildTree(camera, file));
    }
    engine::Scene backdrop;
    backdrop.AddRoots(std::move(roots));
    // Drawn at the canvas's size; the game goes on loading laid out for the window's.
    const engine::Vec2 loadingSize = engine::Input::screenSize();
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    engine::Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Renderer& renderer = theRun->game().scene().Service<engine::Renderer>();
    renderer.DrawBackdropOf(backdrop);
    renderer.StartPrograms();
    engine::Input::SetScreenSize(loadingSize);
}

// Where a tap reaches the level-complete screen's next-level button right now (drawable pixels,
// origin bottom-left), or null while it is hidden, fading in or covered.
nlohmann::ordered_json NextLevelButtonTarget() {
    engine::Scene* scene = engine::Scene::Current();
    LevelCompleteUI* screen = scene ? scene->FindFirst<LevelCompleteUI>() : nullptr;
    const std::optional<engine::Vec2> at = screen ? screen->NextLevelTapPoint() : std::nullopt;
    if (!at) return nullptr;
    return {{"x", at->x}, {"y", at->y}};
}

}  // namespace

// The game's state as the state dump writes it, with the screen size and where to tap for the
// next level, for the page's scripts and the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mergeshot_state() {
    static std::string text;
    if (!theRun || !theRun->started()) return "null";  // not built yet
    nlohmann::ordered_json state = DumpState();
    const engine::Vec2 screen = engine::Input::screenSize();
    state["screen"] = {{"width", screen.x}, {"height", screen.y}};
    state["nextLevelButton"] = NextLevelButtonTarget();
    state["haptics"] = engine::Haptics::RequestCounts();
    state["time"] = engine::Time::time();
    text = state.dump();
    return text.c_str();
}

// What a player sees of the UI element at `path` below the scene's UI ("MainMenu/Contents/ShopButton"):
// whether it shows, its words, its colour, its rectangle while it shows and where a tap reaches it
// right now (drawable pixels, origin bottom-left; null while it is covered or hidden). Null for a
// path that names nothing, or before the game has started. The browser test taps its way through
// the screens with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mergeshot_ui(const char* path) {
    static std::string text;
    if (!theRun || !theRun->started()) return "null";  // the scene is not all there yet
    engine::Scene* scene = engine::Scene::Current();
    engine::SceneObject* ui = scene ? scene->FindObject("UI") : nullptr;
    engine::Transform* found = ui && path ? ui->transform().Find(path) : nullptr;
    nlohmann::ordered_json element = nullptr;
    if (found) {
        engine::SceneObject& object = found->gameObject();
        element = {{"shown", object.activeInHierarchy()}, {"tap", nullptr}};
        if (const auto* words = object.GetComponent<engine::Text>()) element["text"] = words->text;
        if (const auto* graphic = object.GetComponent<engine::Graphic>())
            element["color"] = {graphic->color.r, graphic->color.g, graphic->color.b, graphic->color.a};
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (rect && object.activeInHierarchy()) {
            const engine::Rect box = rect->screenRect();
            element["rect"] = {
                {"x", box.min.x}, {"y", box.min.y}, {"width", box.size.x}, {"height", box.size.y}};
            const engine::Vec2 at = box.center();
            engine::SceneObject* hit = engine::EventSystem::Of(*scene).Raycast(at);
            if (hit && hit->transform().IsChildOf(*found)) element["tap"] = {{"x", at.x}, {"y", at.y}};
        }
    }
    text = element.dump();
    return text.c_str();
}

// One haptic pulse of `kind` (a HapticKind value) through the game's haptics service, for the
// page's scripts: the browser test feels the page's vibration with it.
extern "C" EMSCRIPTEN_KEEPALIVE void mergeshot_play_haptic(int kind) {
    if (kind >= 0 && kind < engine::kHapticKindCount)
        engine::Haptics::Play(static_cast<engine::HapticKind>(kind));
}

// Stops the game where it is (the page went to the background, or another tab took the game) or
// lets it go on from there; the time in between is no game time.
extern "C" EMSCRIPTEN_KEEPALIVE void mergeshot_pause(int paused) {
    if (!theRun) return;
    if (paused) {
        emscripten_pause_main_loop();
        return;
    }
    theRun->RestartClock();
    emscripten_resume_main_loop();
}

int main() {
    // Where the time to the first frame goes, for the page's timeline and the load benchmark.
    EM_ASM(performance.mark('mergeshot main'));
    AppOptions options;
    options.assetsDir = "/assets";
    options.dataDir = engine::kPersistentFolder;
    // The window takes the size the page gives the canvas; these count only until it has one.
    options.windowWidth = 390;
    options.windowHeight = 844;
    try {
        assetsFolder = options.assetsDir;
        engine::Prefs::SetAfterWrite(&engine::PersistStorage);
        // Until the player chooses, the browser's reduced-motion preference holds.
        MotionSettings::SetSystemPreference(BrowserPrefersReducedMotion() != 0);
        // And the browser's languages choose the game's.
        char languages[256] = {};
        BrowserLanguages(languages, static_cast<int>(sizeof languages));
        engine::Strings::SetSystemLocales(languages);
        // The game takes no keys in a page: SDL listens for them only on the canvas, which never
        // has the keyboard's focus, so the browser's own keys (reload, find, zoom) keep working.
        ::setenv("SDL_EMSCRIPTEN_KEYBOARD_ELEMENT", "#canvas", 1);
        // The window's run opens the sound (the page's Web Audio, let out by the first tap) and a
        // game controller's rumble; in a page the phone's own vibration takes the rumble's place.
        // The window opens first and shows the game's backdrop; the game is built in the frames
        // after it (BuildStep).
        theRun = new WindowedRun(options, WindowedRun::WindowFirst{});
        EM_ASM(performance.mark('mergeshot window'));
        theRun->BuildGame({});  // readies the game, whose renderer draws the first picture
        DrawFirstPicture(options.assetsDir);
        ReportFirstPicture();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeshot: %s\n", e.what());
        ReportFailure(e.what());
        return 1;
    }
    // Every animation frame of the browser, at the display's rate; main returns, the page lives on.
    emscripten_set_main_loop(OneFrame, 0, false);
    return 0;
}
