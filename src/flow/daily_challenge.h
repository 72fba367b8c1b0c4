#pragma once
// The daily challenge: one made level per calendar day (UTC), the same for every player, played
// once for a result that can be shared as one short line.
//
// The day's level is a made level whose number follows from the date alone (DailyFirstNumber on
// 2000-01-01, one more each day), so every player's maker gives the same board, and no two days
// share one. The attempt is used when it starts: leaving the level half played does not buy a
// second go. Its state lives in the preference store: "DailyDate" (the day last started, as
// yyyymmdd), "DailyShots", "DailyStars" and "DailyOutcome" (0 unfinished, 1 won, 2 lost). A store
// without these keys has never played a daily.
#include <optional>
#include <string>

namespace DailyChallenge {

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const Date&) const = default;
};

constexpr const char* DateKey = "DailyDate";
constexpr const char* ShotsKey = "DailyShots";
constexpr const char* StarsKey = "DailyStars";
constexpr const char* OutcomeKey = "DailyOutcome";
// The environment variable that sets the day ("2026-12-31") for tests and runs that must not
// read the wall clock.
constexpr const char* DateVariable = "MERGESHOT_DATE";
constexpr int DailyFirstNumber = 100;

// "2026-12-31" as a date, nothing when it is not a real day from 2000 to 9999.
std::optional<Date> ParseDate(const std::string& text);
std::string ToString(const Date& date);  // "2026-12-31"
int Key(const Date& date);               // 20261231
int DaysSince2000(const Date& date);
// Today in UTC: the day MERGESHOT_DATE names when it is set (and a real day; otherwise that is
// reported and the clock is read), else the wall clock's.
Date Today();

// The made level played on `date`.
int LevelNumber(const Date& date);

enum class Outcome { Unfinished = 0, Won = 1, Lost = 2 };
struct Result {
    Outcome outcome = Outcome::Unfinished;
    int shots = 0;
    int stars = 0;  // 1 to 3 for a win, 0 otherwise
};

// True once the day's attempt has started.
bool PlayedOn(const Date& date);
// Uses the day's attempt; false (and nothing changed) when it was used already.
bool Begin(const Date& date);
// Keeps the result of the attempt last started, whichever day it started on (a level begun before
// midnight ends after it). An unfinished attempt takes any result; a lost one takes a win only
// when `playedOn` says the same attempt went on past the loss (shots bought on the fail screen),
// and a won one nothing. False when the result was not taken.
bool Finish(const Result& result, bool playedOn = false);
// The day's result, nothing when the day was not played.
std::optional<Result> ResultOn(const Date& date);

// One line to share, naming the day, the shots and the stars and nothing of the board:
// "mergeshot daily 2026-12-31: won in 7 shots ★★☆", in the player's language.
std::string ShareText(const Date& date, const Result& result);
// Shares the line of the day's result (the share sheet where there is one, else the clipboard);
// false when the day has no result to share yet or nothing took it.
bool ShareResult(const Date& date);

}  // namespace DailyChallenge
