#include "app/levels_tool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <stdexcept>

#include "app/curve_picture.h"
#include "app/level_rating.h"
#include "game_types.h"
#include "levelgen/difficulty_curve.h"
#include "levelgen/level_generator.h"
#include "platform/asset.h"
#include "platform/type_registry.h"

namespace fs = std::filesystem;

namespace {

std::string AssetsOf(const std::string& given) {
    return given.empty() ? MERGESHOT_ASSETS_DIR : given;
}

// "Level 9.json" before "Level 10.json": names compare by their numbers where they have them.
bool NaturalLess(const std::string& a, const std::string& b) {
    static const std::regex number("(\\d+)");
    std::smatch ma, mb;
    if (std::regex_search(a, ma, number) && std::regex_search(b, mb, number) && ma.prefix() == mb.prefix() &&
        ma.str() != mb.str())
        return std::stoll(ma.str()) < std::stoll(mb.str());
    return a < b;
}

// The level files a folder holds (its levels.json list and other data assets are not levels).
std::vector<std::string> LevelFiles(const std::vector<std::string>& inputs) {
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        if (!fs::is_directory(input)) {
            files.push_back(input);
            continue;
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(input)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const nlohmann::json json = engine::ReadJsonFile(entry.path().string());
            if (json.is_object() && json.contains("components")) found.push_back(entry.path().string());
        }
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            return NaturalLess(fs::path(a).filename(), fs::path(b).filename());
        });
        if (found.empty()) throw std::runtime_error(input + " holds no level file");
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// A bar that redraws itself in place on a terminal and stays quiet elsewhere.
struct ProgressBar {
    bool terminal = isatty(STDERR_FILENO) != 0;
    int shown = -1;
    void operator()(int done, int total) {
        if (!terminal || total <= 0) return;
        constexpr int kWidth = 40;
        const int filled = kWidth * done / total;
        if (filled == shown && done != total) return;
        shown = filled;
        std::fprintf(stderr, "\r[%s%s] %d/%d plays",
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }
};

double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void WriteCsv(const std::string& path, const std::vector<LevelRating>& ratings) {
    std::ofstream out(path, std::ios::trunc);
    out << "level,name,target,shotLimit,tapSpread,plays,wins,minShots,medianShots,p90Shots,winRateAtLimit,"
           "windowMs,chainsPerWin\n";
    for (std::size_t l = 0; l < ratings.size(); ++l)
        for (const SkillRating& s : ratings[l].skills)
            out << l + 1 << ",\"" << ratings[l].name << "\"," << ratings[l].target << ','
                << ratings[l].shotLimit << ',' << s.spread << ',' << s.plays << ',' << s.winShots.size()
                << ',' << s.minShots << ',' << s.medianShots << ',' << s.p90Shots << ',' << s.winRateAtLimit
                << ',' << s.windowMs << ',' << s.chainsPerWin << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write the rating " + path);
}

// The rated levels, one line each, and how fast the rating went.
void PrintSummary(const std::vector<LevelRating>& ratings, const RatingSetup& setup, double wallSeconds,
                  double cpuSeconds) {
    std::printf("%-12s %6s %5s", "level", "target", "limit");
    for (float spread : setup.spreads) std::printf("  | spread %.2f: min med p90 win%%", spread);
    std::printf("\n");
    for (const LevelRating& r : ratings) {
        std::printf("%-12s %6d %5d", r.name.c_str(), 1 << (r.target + 1), r.shotLimit);
        for (const SkillRating& s : r.skills)
            std::printf("  |             %3d %3d %3d %4.0f", s.minShots, s.medianShots, s.p90Shots,
                        100.0f * s.winRateAtLimit);
        std::printf("\n");
    }
    const double perCore = cpuSeconds > 0 ? static_cast<double>(ratings.size()) / cpuSeconds : 0;
    std::printf(
        "rated %zu levels (%d plays each) in %.1f s, %.1f CPU-seconds: %.2f levels per second per core\n",
        ratings.size(), setup.seeds * static_cast<int>(setup.spreads.size()), wallSeconds, cpuSeconds,
        perCore);
}

struct Common {
    std::string assets, csv = "levels-rating.csv", png = "levels-rating.png";
    int seeds = 12, jobs = 0;
    std::vector<float> spreads{0.0f, 0.03f, 0.06f, 0.1f};

    void Add(CLI::App& command) {
        command.add_option("--assets", assets, "Folder of the game's assets (default: the shipped ones)")
            ->check(CLI::ExistingDirectory);
        command.add_option("--seeds", seeds, "Plays per tap spread and level")->check(CLI::Range(1, 10000));
        command.add_option("--spreads", spreads, "Tap spreads in seconds, 0 the perfect bot")
            ->delimiter(',')
            ->check(CLI::Range(0.0, 1.0));
        command.add_option("--jobs", jobs, "Worker processes (default: one per core)")
            ->check(CLI::Range(1, 1024));
        command.add_option("--csv", csv, "Where the rating goes as CSV");
        command.add_option("--png", png, "Where the picture of the curve goes");
    }
    RatingSetup Setup() const {
        RatingSetup setup;
        setup.spreads = spreads;
        setup.seeds = seeds;
        setup.jobs = jobs;
        setup.game.assetsDir = assets;
        return setup;
    }
};

// Rates the levels with a progress bar; the clock and CPU time it took go to the summary.
struct Timed {
    std::vector<LevelRating> ratings;
    double wallSeconds = 0, cpuSeconds = 0;
};
Timed Rate(const std::vector<nlohmann::json>& levels, const RatingSetup& setup) {
    ProgressBar bar;
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = ChildCpuSeconds();
    Timed timed;
    timed.ratings = RateLevels(levels, setup, std::ref(bar));
    timed.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timed.cpuSeconds = ChildCpuSeconds() - cpuBefore;
    return timed;
}

void Report(const Timed& timed, const RatingSetup& setup, const Common& common) {
    const std::vector<LevelRating>& ratings = timed.ratings;
    PrintSummary(ratings, setup, timed.wallSeconds, timed.cpuSeconds);
    WriteCsv(common.csv, ratings);
    WriteCurvePicture(common.png, ratings);
    std::printf("wrote %s and %s\n", common.csv.c_str(), common.png.c_str());
}

// The spreads rated, with the curve's player among them; returns where that player is.
std::size_t WithCurvePlayer(RatingSetup& setup, const DifficultyCurve& curve) {
    if (std::find(setup.spreads.begin(), setup.spreads.end(), curve.playerTapSpread) == setup.spreads.end())
        setup.spreads.push_back(curve.playerTapSpread);
    return static_cast<std::size_t>(
        std::find(setup.spreads.begin(), setup.spreads.end(), curve.playerTapSpread) - setup.spreads.begin());
}

// The limit that lets the curve's player win level `number` on the first try as often as the curve
// asks, from that player's plays of it. A rate the player never reaches within the plays' shots
// gives room for every win seen, or `guess` when there was none. The other spreads' win rates
// follow the new limit.
int SetLimitFromPlays(LevelRating& rating, std::size_t curveSkill, const DifficultyCurve& curve, int number,
                      const std::function<int()>& guess) {
    const SkillRating& skill = rating.skills[curveSkill];
    int limit = ShotLimitFromPlays(skill.winShots, skill.plays, curve.WinRateAt(number));
    if (limit <= 0 && !skill.winShots.empty()) limit = skill.winShots.back() + 2;
    if (limit <= 0) limit = guess();
    rating.shotLimit = limit;
    for (SkillRating& s : rating.skills) s.winRateAtLimit = WinRateAtLimit(s, limit);
    return limit;
}

// The number a level file's name ends with ("Level 12.json" is 12), or none.
std::optional<int> NumberOf(const fs::path& file) {
    static const std::regex kNumbered(R"(.*?(\d{1,9}))");
    std::smatch match;
    const std::string stem = file.stem().string();
    if (!std::regex_match(stem, match, kNumbered)) return std::nullopt;
    return std::stoi(match[1]);
}

// Writes `limit` over the one shot limit in a level file's text, keeping the rest as written.
void WriteShotLimit(const std::string& file, int limit) {
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static const std::regex kLimit(R"(("shotLimit"\s*:\s*)-?\d+)");
    const auto found =
        std::distance(std::sregex_iterator(text.begin(), text.end(), kLimit), std::sregex_iterator());
    if (found != 1)
        throw std::runtime_error(file + ": has " + std::to_string(found) +
                                 " shot limits, not the one to set");
    std::smatch match;
    std::regex_search(text, match, kLimit);
    text = match.prefix().str() + match[1].str() + std::to_string(limit) + match.suffix().str();
    std::ofstream out(file, std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
}

}  // namespace

int RunLevelsTool(int argc, char** argv) {
    CLI::App app{"mergeshot levels: make and rate levels"};
    app.require_subcommand(1);
    Common common;
    CLI::App* generate = app.add_subcommand("generate", "Make levels, rate them and set their shot limits");
    int from = 21, count = 10;
    std::string out;
    generate->add_option("--from", from, "The first level number")
        ->required()
        ->check(CLI::Range(1, 2000000000));
    generate->add_option("--count", count, "How many levels")->required()->check(CLI::Range(1, 100000));
    generate->add_option("--out", out, "The folder the level files go to")->required();
    std::string limitsOut;
    generate->add_option(
        "--limits-out", limitsOut,
        "Also write the measured limits for the game to use (assets/levels/rated_limits.json)");
    bool asTheGameMakesThem = false;
    generate->add_flag(
        "--as-in-game", asTheGameMakesThem,
        "Write the levels as the game makes them, with the shot model's limits, without rating "
        "(rate them after to see how the model did)");
    CLI::App* rate = app.add_subcommand("rate", "Rate levels by play");
    std::vector<std::string> inputs;
    rate->add_option("levels", inputs, "Level files, or folders of them")
        ->required()
        ->check(CLI::ExistingPath);
    bool setLimits = false;
    rate->add_flag("--set-limits", setLimits,
                   "Set each level's shot limit from its rating as assets/levels/difficulty_curve.json asks, "
                   "and write it into the level's file (a level without a limit keeps none)");
    for (CLI::App* command : {generate, rate}) common.Add(*command);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    try {
        const std::string assets = AssetsOf(common.assets);
        engine::Assets::SetRoot(assets);
        RegisterGameTypes(engine::TypeRegistry::Instance());
        RatingSetup setup = common.Setup();
        if (rate->parsed()) {
            const std::vector<std::string> files = LevelFiles(inputs);
            std::vector<nlohmann::json> levels;
            std::vector<int> numbers, limits;
            for (const std::string& file : files) {
                nlohmann::json level = engine::ReadJsonFile(file);
                if (std::string problem = FindLevelJsonProblem(level); !problem.empty())
                    throw std::runtime_error(file + ": " + problem);
                if (!level.contains("name")) level["name"] = fs::path(file).stem().string();
                if (setLimits) {
                    const std::optional<int> number = NumberOf(file);
                    if (!number)
                        throw std::runtime_error(
                            file + ": --set-limits needs the level's number at the end of its name");
                    numbers.push_back(*number);
                    // The rating plays every level without its limit, so each play goes on to its win.
                    limits.push_back(level["components"][0].value("shotLimit", 0));
                }
                levels.push_back(std::move(level));
            }
            if (!setLimits) {
                Report(Rate(levels, setup), setup, common);
                return 0;
            }
            const auto curve = engine::Assets::Load<DifficultyCurve>("levels/difficulty_curve.json");
            const std::size_t curveSkill = WithCurvePlayer(setup, *curve);
            Timed timed = Rate(levels, setup);
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (limits[i] <= 0) continue;  // a level the designers left without a limit
                const int limit = SetLimitFromPlays(timed.ratings[i], curveSkill, *curve, numbers[i],
                                                    [&] { return limits[i]; });
                WriteShotLimit(files[i], limit);
                std::printf("%s: shot limit %d (was %d)\n", files[i].c_str(), limit, limits[i]);
            }
            Report(timed, setup, common);
            return 0;
        }
        // Generate: rate each board with no limit, then set the limit the curve asks for.
        const auto curve = engine::Assets::Load<DifficultyCurve>("levels/difficulty_curve.json");
        const std::size_t curveSkill = WithCurvePlayer(setup, *curve);
        const fs::path ratedFile = fs::path(assets) / "levels/rated_limits.json";
        const std::shared_ptr<RatedShotLimits> rated =
            fs::exists(ratedFile) ? engine::Assets::Load<RatedShotLimits>("levels/rated_limits.json")
                                  : nullptr;
        if (asTheGameMakesThem) {
            fs::create_directories(out);
            for (int n = from; n < from + count; ++n) {
                const fs::path file = fs::path(out) / ("Level " + std::to_string(n) + ".json");
                std::ofstream level(file, std::ios::trunc);
                level << GenerateLevelJson(*curve, n, rated.get()).dump(2) << '\n';
                if (!level.flush()) throw std::runtime_error("cannot write " + file.string());
            }
            std::printf("wrote %d levels to %s\n", count, out.c_str());
            return 0;
        }
        std::vector<GeneratedBoard> boards;
        std::vector<nlohmann::json> levels;
        for (int n = from; n < from + count; ++n) {
            boards.push_back(GenerateBoard(static_cast<std::uint64_t>(curve->seed), n, curve->IsBreather(n)));
            levels.push_back(LevelTemplateJson(boards.back(), n, 0));
        }
        Timed timed = Rate(levels, setup);
        std::vector<LevelRating>& ratings = timed.ratings;
        fs::create_directories(out);
        for (std::size_t i = 0; i < ratings.size(); ++i) {
            const int number = from + static_cast<int>(i);
            const int limit = SetLimitFromPlays(ratings[i], curveSkill, *curve, number, [&] {
                return ShotLimitFor(EstimateShots(boards[i], *curve), curve->WinRateAt(number));
            });
            const fs::path file = fs::path(out) / ("Level " + std::to_string(number) + ".json");
            std::ofstream level(file, std::ios::trunc);
            level << LevelTemplateJson(boards[i], number, limit).dump(2) << '\n';
            if (!level.flush()) throw std::runtime_error("cannot write " + file.string());
        }
        std::printf("wrote %d levels to %s\n", count, out.c_str());
        if (!limitsOut.empty()) {
            nlohmann::json entries = nlohmann::json::array();
            for (std::size_t i = 0; i < ratings.size(); ++i) {
                const int number = from + static_cast<int>(i);
                entries.push_back({{"level", number},
                                   {"board", BoardFingerprint(boards[i])},
                                   {"winRate", curve->WinRateAt(number)},
                                   {"shotLimit", ratings[i].shotLimit}});
            }
            std::ofstream file(limitsOut, std::ios::trunc);
            file << nlohmann::json{{"type", "RatedShotLimits"}, {"levels", entries}}.dump(1) << '\n';
            if (!file.flush()) throw std::runtime_error("cannot write " + limitsOut);
            std::printf("wrote the measured limits to %s\n", limitsOut.c_str());
        }
        Report(timed, setup, common);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeshot levels: %s\n", e.what());
        return 1;
    }
    return 0;
}
