/*
 * Rates levels by letting the bot play each one at each tap spread with a range of seeds, then
 * summing up the shots its wins took. RateLevels loads the main scene once, checks the levels and
 * forks workers, which share out the plays by stride and fork again for each play, so a play
 * starts from the untouched scene. An Outcome travels from the play's process to its worker and on
 * to the parent, each over a pipe. The parent groups them by level and spread and works out the
 * figures once all plays are back.
 */
#include "app/level_rating.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/game.h"
#include "autoplay/autoplay.h"
#include "board/game_random.h"
#include "board/level.h"
#include "flow/level_manager.h"
#include "flow/level_validation.h"
#include "levelgen/level_generator.h"
#include "platform/fd_io.h"
#include "platform/input.h"
#include "platform/template.h"

namespace {

// Ten minutes of play: a play still going then is stuck and lost.
constexpr int kMostFramesPerPlay = 60 * 60 * 10;

// `level` and `skill` are indexes into the level list and the setup's spreads; `seed` counts from
// 1.
struct Play {
    int level = 0;
    int skill = 0;
    int seed = 0;
};

// What one play sends back to the process that gathers them (a plain struct through a pipe).
struct Outcome {
    // These two indexes travel with the result because the parent receives plays from several
    // workers in no fixed order.
    int level = 0;
    int skill = 0;
    int won = 0;
    int shots = 0;
    int chains = 0;
    float windowSeconds = 0;  // summed over the shots aimed at a row
    int windowShots = 0;
};

// The console lines of the games would bury the progress bar: the workers' output goes nowhere.
void Silence() {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    // Once both streams are duplicates of it, the extra descriptor can be closed.
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
}

// One play of `level` in this process, which holds the loaded main scene.
Outcome PlayOnce(Game& game, const nlohmann::json& level, const Play& play, float spread, int mostShots) {
    // The model plays with no limit, so one set of plays answers for every limit.
    nlohmann::json unlimited = level;
    unlimited["components"][0]["shotLimit"] = 0;
    std::shared_ptr<engine::Template> made = TemplateFromJson(unlimited, "rating/level");
    LevelManager::SetLevelMaker([made](int) { return made; });
    // One seed sets both the game's random sequence and the bot's timing, before the level loads,
    // so a play depends on its own seed and not on the plays before it.
    const auto seed = static_cast<std::uint32_t>(play.seed);
    GameRandom().seed(seed);
    Autoplay model(Autoplay::Timing{spread, seed});
    engine::Input::SetSource(&model);
    LevelManagerBase* levels = LevelManagerBase::Instance();
    levels->SetCurrentLevelIndex(levels->LevelCount());  // the first index past the list is made
    levels->LoadLevel();
    // Ends when the level is completed, when the shots pass `mostShots`, or when the frames run
    // out.
    for (int frame = 0; frame < kMostFramesPerPlay; ++frame) {
        game.Step();
        if (!model.completed().empty() || model.levelStats().shots > mostShots) break;
    }
    const Autoplay::ShotStats& stats = model.levelStats();
    Outcome outcome;
    outcome.level = play.level;
    outcome.skill = play.skill;
    // A win must also be within the cap: with `mostShots` at 60, a level completed on shot 60 is
    // won, on shot 61 lost.
    outcome.won = !model.completed().empty() && stats.shots <= mostShots;
    outcome.shots = stats.shots;
    outcome.chains = stats.chains;
    outcome.windowSeconds = stats.windowSecondsSum;
    outcome.windowShots = stats.windowShots;
    // The bot is a local object, so the input must let go of it before the function returns.
    engine::Input::SetSource(nullptr);
    return outcome;
}

// A worker: every play of its share, each in a fresh fork of this process, whose scene nothing
// has played yet.
[[noreturn]] void Work(Game& game, const std::vector<nlohmann::json>& levels, const std::vector<Play>& plays,
                       const RatingSetup& setup, int first, int step, int out) {
    // With four workers, the one starting at 1 takes plays 1, 5, 9 and so on; no two workers share
    // a play.
    for (std::size_t i = static_cast<std::size_t>(first); i < plays.size();
         i += static_cast<std::size_t>(step)) {
        const Play& play = plays[i];
        int fds[2];
        // _exit leaves without running destructors or flushing stdio buffers, both of which are
        // copies of the parent's in a forked process.
        if (pipe(fds) != 0) _exit(3);
        pid_t child = fork();
        if (child < 0) _exit(3);
        if (child == 0) {
            close(fds[0]);
            Outcome outcome = PlayOnce(game, levels[static_cast<std::size_t>(play.level)], play,
                                       setup.spreads[static_cast<std::size_t>(play.skill)], setup.mostShots);
            _exit(engine::WriteAll(fds[1], &outcome, sizeof outcome) ? 0 : 4);
        }
        // The worker must give up its own write end before it reads: otherwise a play that dies
        // would never show as the end of the pipe, and the read would wait forever.
        close(fds[1]);
        Outcome outcome{play.level, play.skill, 0, 0, 0, 0, 0};
        const bool read = engine::ReadAll(fds[0], &outcome, sizeof outcome);
        close(fds[0]);
        int status = 0;
        // Collects the ended child so that finished plays do not pile up as zombies. The status
        // goes unused, as a crash already shows in the short read.
        waitpid(child, &status, 0);
        // A play that crashed counts as lost, so one bad play cannot stop a whole rating.
        if (!read) outcome = Outcome{play.level, play.skill, 0, setup.mostShots + 1, 0, 0, 0};
        if (!engine::WriteAll(out, &outcome, sizeof outcome)) _exit(4);
    }
    _exit(0);
}

// Takes the nearest rank in an ascending list: a share of 0.5 picks the 2nd of 4 values and the
// 3rd of 5, so the result is a count that really occurred. An empty list gives 0.
int Percentile(const std::vector<int>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(at, 1, sorted.size()) - 1];
}

// The level's name, target and limit; throws when it cannot be played.
void CheckLevel(const nlohmann::json& level, std::size_t index, LevelRating& rating) {
    const std::string what = "level " + std::to_string(index + 1);
    // Runs first because it also proves that the root has a Level, which the lines below use
    // without testing.
    if (std::string problem = FindLevelJsonProblem(level); !problem.empty())
        throw std::runtime_error(level.value("name", what) + ": " + problem);
    std::shared_ptr<engine::Template> made = TemplateFromJson(level, "rating/" + what);
    const Level* authored = made->prototype().GetComponent<Level>();
    rating.name = level.value("name", what);
    rating.target = authored->info.target;
    rating.shotLimit = authored->shotLimit;
}

}  // namespace

// Builds the level as a template and returns the first problem as text, or an empty string when
// there is none. An AssetError from the building becomes that text instead of leaving the
// function.
std::string FindLevelJsonProblem(const nlohmann::json& level) {
    try {
        std::shared_ptr<engine::Template> made = TemplateFromJson(level, "level");
        const Level* authored = made->prototype().GetComponent<Level>();
        if (!authored) return "no Level component on its root";
        return FindLevelProblem(*authored);
    } catch (const engine::AssetError& e) {
        return e.what();
    }
}

// The share of all plays, lost ones included, that won within the limit. `winShots` must be in
// ascending order for the search. Wins at 12, 18, 18 and 25 out of 5 plays with a limit of 18 give
// 3 / 5 = 0.6. A limit of 0 or less means none, so every win counts.
float WinRateAtLimit(const SkillRating& skill, int shotLimit) {
    if (skill.plays <= 0) return 0;
    const auto within = shotLimit <= 0
                            ? skill.winShots.size()
                            : static_cast<std::size_t>(
                                  std::upper_bound(skill.winShots.begin(), skill.winShots.end(), shotLimit) -
                                  skill.winShots.begin());
    return static_cast<float>(within) / static_cast<float>(skill.plays);
}

std::vector<LevelRating> RateLevels(const std::vector<nlohmann::json>& levels, const RatingSetup& setup,
                                    const std::function<void(int, int)>& progress) {
    AppOptions options = setup.game;
    options.headless = true;
    // Keeps the rating's plays out of the player's saved progress.
    options.prefsInMemory = true;
    // The pointer's source is set for each play in PlayOnce, so the game itself must not install
    // one.
    options.autoplay = false;
    options.inputFile.clear();
    // The main scene's start-up lines say nothing about the levels.
    std::fflush(stdout);
    std::fflush(stderr);
    // Copies of the real streams, kept so that `restore` can put them back after Silence.
    const int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
    // Flushes first, while the streams still lead nowhere, so buffered start-up lines do not
    // appear once the console is back.
    auto restore = [&] {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
    };
    Silence();
    std::optional<Game> game;
    try {
        game.emplace(options);
    } catch (...) {
        // The console has to be back before the error leaves, or a message about it would be lost.
        restore();
        throw;
    }
    restore();

    std::vector<LevelRating> ratings(levels.size());
    // Runs before any worker starts, so an unplayable level ends the rating without a play.
    for (std::size_t i = 0; i < levels.size(); ++i) CheckLevel(levels[i], i, ratings[i]);
    std::vector<Play> plays;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t s = 0; s < setup.spreads.size(); ++s)
            for (int seed = 1; seed <= setup.seeds; ++seed)
                plays.push_back({static_cast<int>(l), static_cast<int>(s), seed});

    // hardware_concurrency may return 0 when the number is unknown.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more workers than plays: 16 jobs for 6 plays start 6. With no plays one worker still
    // starts and exits at once, which ends the gathering loop.
    const int workers =
        std::clamp(setup.jobs > 0 ? setup.jobs : cores, 1, std::max<int>(1, static_cast<int>(plays.size())));
    std::vector<pollfd> pipes;
    std::vector<pid_t> pids;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot open a pipe to a rating worker");
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("cannot start a rating worker");
        if (pid == 0) {
            close(fds[0]);
            // A fork inherits the read ends of the earlier workers' pipes, which belong to the
            // parent alone.
            for (const pollfd& other : pipes) close(other.fd);
            Silence();
            Work(*game, levels, plays, setup, w, workers, fds[1]);
        }
        // Closed before the next fork, so no later worker holds this write end open and the pipe
        // ends when its own worker does.
        close(fds[1]);
        pipes.push_back({fds[0], POLLIN, 0});
        pids.push_back(pid);
    }

    // One list for each pair of level and spread, laid out flat: with 4 spreads, level 2 and skill
    // 1 share list 2 * 4 + 1 = 9.
    std::vector<std::vector<Outcome>> outcomes(levels.size() * setup.spreads.size());
    int done = 0, open = workers;
    if (progress) progress(0, static_cast<int>(plays.size()));
    while (open > 0) {
        if (poll(pipes.data(), pipes.size(), -1) < 0 && errno != EINTR) break;
        for (pollfd& p : pipes) {
            // A hang-up can be reported while outcomes still wait in the pipe, so it only leads to
            // another read; the pipe is closed when a read fails.
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Outcome outcome;
            if (!engine::ReadAll(p.fd, &outcome, sizeof outcome)) {
                close(p.fd);
                // poll skips entries with a negative descriptor, so the list keeps its size.
                p.fd = -1;
                --open;
                continue;
            }
            outcomes[static_cast<std::size_t>(outcome.level) * setup.spreads.size() +
                     static_cast<std::size_t>(outcome.skill)]
                .push_back(outcome);
            if (progress) progress(++done, static_cast<int>(plays.size()));
        }
    }
    // Collects every worker before judging, so none is left behind when this throws. Both the exit
    // codes and the count must be right, since missing plays would distort the rates.
    bool allWell = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        allWell = allWell && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!allWell || done != static_cast<int>(plays.size()))
        throw std::runtime_error("a rating worker stopped early: " + std::to_string(done) + " of " +
                                 std::to_string(plays.size()) + " plays came back");

    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t s = 0; s < setup.spreads.size(); ++s) {
            SkillRating skill;
            skill.spread = setup.spreads[s];
            float window = 0;
            int windowShots = 0, chains = 0;
            // The aiming window is averaged over the shots of all plays, while shot counts and
            // chains come from wins only; lost plays weigh in through `plays`.
            for (const Outcome& outcome : outcomes[l * setup.spreads.size() + s]) {
                ++skill.plays;
                window += outcome.windowSeconds;
                windowShots += outcome.windowShots;
                if (!outcome.won) continue;
                skill.winShots.push_back(outcome.shots);
                chains += outcome.chains;
            }
            // The minimum, the percentiles and the win rate below all need ascending order.
            std::sort(skill.winShots.begin(), skill.winShots.end());
            skill.minShots = skill.winShots.empty() ? 0 : skill.winShots.front();
            skill.medianShots = Percentile(skill.winShots, 0.5);
            skill.p90Shots = Percentile(skill.winShots, 0.9);
            skill.winRateAtLimit = WinRateAtLimit(skill, ratings[l].shotLimit);
            // Weighted by shots, not by plays: 3 seconds over 20 aimed shots make 150 ms.
            skill.windowMs = windowShots > 0 ? 1000.0f * window / static_cast<float>(windowShots) : 0;
            skill.chainsPerWin = skill.winShots.empty()
                                     ? 0
                                     : static_cast<float>(chains) / static_cast<float>(skill.winShots.size());
            ratings[l].skills.push_back(std::move(skill));
        }
    }
    return ratings;
}
