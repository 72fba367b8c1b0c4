#pragma once
// The running game around the main scene: the assets, the saved progress, where the pointer
// comes from (nobody, a script, or the bot), and the frame loop.
#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/options.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/template.h"

class Autoplay;

class Game {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Loads the main scene. Throws std::exception on bad input (the message names the file and the field).
    explicit Game(const AppOptions& options);
    // Readies the game (the assets, the saved progress, the pointer) and leaves its scene empty, to
    // be loaded a step at a time by LoadSome.
    struct Sliced {};
    Game(const AppOptions& options, Sliced);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Goes on loading the scene for about `budget`; true once it is loaded (at once for a game
    // loaded whole). Throws as the constructor does. Nothing steps the scene until it is loaded.
    bool LoadSome(std::chrono::steady_clock::duration budget);

    void Step() { scene_.Step(kFrameSeconds); }
    engine::Scene& scene() { return scene_; }
    // The bot, when the game plays itself.
    Autoplay* bot() const { return bot_.get(); }
    // With --levels: whether the bot has completed as many levels as asked for.
    bool LevelsReached(const AppOptions& options) const;
    // With --levels: 0 once the bot got there; otherwise logs how far it came in `frames`
    // frames and returns 1. Always 0 without --levels.
    int LevelsExitCode(const AppOptions& options, long long frames) const;
    // The state dump, with the bot's completed levels when it plays.
    nlohmann::ordered_json State() const;
    // Writes State() to `path`; throws when the file cannot be written.
    void WriteState(const std::string& path) const;

private:
    // What both ways of loading do first.
    void Ready(const AppOptions& options);

    engine::ScriptedInput script_;
    std::unique_ptr<Autoplay> bot_;
    engine::Scene scene_;
    std::string assets_;
    std::unique_ptr<engine::SceneLoader> loader_;  // while a sliced load goes on
    bool levelMakerDue_ = false;                   // the sliced load's first step
};

// Runs headless as the options say (frames, levels, state file). Returns the exit code.
int RunHeadless(const AppOptions& options);
