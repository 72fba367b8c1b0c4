#pragma once
// Rating a level by play: the player model plays it many times (seeds × tap spreads) in headless
// games, in worker processes over the machine's cores, and the shots of every play are gathered
// into what a designer reads: shots needed at each skill, the win rate at the level's shot limit,
// how wide the hitting window of its shots is and how many chains a win takes. Nothing is written
// to disk: the games keep their progress in memory.
//
// The engine keeps process-wide state (the scene, the level maker, the pointer's source), so each
// play runs in a process of its own, forked from one that loaded the main scene once.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"

struct RatingSetup {
    std::vector<float> spreads{0.0f, 0.03f, 0.06f, 0.1f};  // tap spreads in seconds, 0 the perfect bot
    int seeds = 12;
    int mostShots = 80;  // a play that has not won by then counts as lost
    int jobs = 0;        // worker processes; 0 for one per core
    AppOptions game;     // the assets and screen the games run with
};

struct SkillRating {
    float spread = 0;
    int plays = 0;
    std::vector<int> winShots;                        // the shots of every won play, sorted
    int minShots = 0, medianShots = 0, p90Shots = 0;  // over the won plays; 0 without any
    float winRateAtLimit = 0;  // won within the level's limit (any win when it has none), of all plays
    float windowMs = 0;        // mean width of the moment a tap hits the row aimed at
    float chainsPerWin = 0;
};

struct LevelRating {
    std::string name;
    int target = 0;
    int shotLimit = 0;
    std::vector<SkillRating> skills;  // in the order of RatingSetup::spreads
};

// Rates every level (template JSON, as in a level file). `progress` hears how many plays of how
// many are done. Throws std::runtime_error when a level cannot be played (it names the level).
std::vector<LevelRating> RateLevels(const std::vector<nlohmann::json>& levels, const RatingSetup& setup,
                                    const std::function<void(int done, int total)>& progress = {});
// Why `level` (template JSON) cannot be played: the template does not build, has no Level, or
// breaks the level checks. Empty when it can.
std::string FindLevelJsonProblem(const nlohmann::json& level);
// The same figures again for another shot limit, from the plays already made.
float WinRateAtLimit(const SkillRating& skill, int shotLimit);
