#pragma once
// The running game around the main scene: the assets, the saved progress, where the pointer
// comes from (nobody, a script, or the bot), and the frame loop.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/options.h"
#include "platform/input.h"
#include "platform/scene.h"

class Autoplay;

class Game {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Loads the main scene. Throws std::exception on bad input (the message names the file and the field).
    explicit Game(const AppOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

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
    engine::ScriptedInput script_;
    std::unique_ptr<Autoplay> bot_;
    engine::Scene scene_;
};

// Runs headless as the options say (frames, levels, state file). Returns the exit code.
int RunHeadless(const AppOptions& options);
