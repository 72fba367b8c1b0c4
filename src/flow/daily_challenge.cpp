/*
 * Works out the current day, derives its level number and keeps the single attempt at it in the
 * preference store. Begin records the day and resets the result, Finish fills the result in, and
 * ResultOn reads it back for ShareResult, which has ShareText word it. One set of keys serves all
 * days, so beginning a new day replaces the result of the day before.
 */
#include "flow/daily_challenge.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/clipboard/clipboard.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/strings.h"

namespace DailyChallenge {
namespace {

// Does not check the date: a day that does not exist is built as it stands, and ok() on the result
// tells.
std::chrono::year_month_day AsCivil(const Date& date) {
    return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
           std::chrono::day{static_cast<unsigned>(date.day)};
}

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::optional<Date> ParseDate(const std::string& text) {
    // YYYY-MM-DD, digits and dashes only
    if (text.size() != 10) return std::nullopt;
    // Checking each character first means std::stoi below sees digits only, so it cannot throw
    // here or let a sign or a space through.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return std::nullopt;
    }
    const Date date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    // ok() catches days their month does not have: 2026-02-29 is refused, 2028-02-29 is taken.
    if (date.year < 2000 || date.month < 1 || date.month > 12 || date.day < 1 || !AsCivil(date).ok())
        return std::nullopt;
    return date;
}

std::string ToString(const Date& date) {
    return std::to_string(date.year) + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day);
}

int Key(const Date& date) {
    // Month and day get two decimal places each, so two different days cannot share a key:
    // 20260000 + 1200 + 31 = 20261231.
    return date.year * 10000 + date.month * 100 + date.day;
}

int DaysSince2000(const Date& date) {
    const std::chrono::sys_days from{std::chrono::year{2000} / 1 / 1};
    return static_cast<int>((std::chrono::sys_days{AsCivil(date)} - from).count());
}

Date Today() {
    // A variable that is set but empty counts as unset and brings no warning.
    if (const char* set = std::getenv(DateVariable); set && *set) {
        if (std::optional<Date> date = ParseDate(set)) return *date;
        engine::Log::Warning(std::string(DateVariable) + " \"" + set +
                             "\" is not a day written YYYY-MM-DD; the clock gives today");
    }
    // The system clock counts in UTC, so rounding down to whole days changes the date at midnight
    // UTC, whatever the device's time zone.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day civil{today};
    return Date{static_cast<int>(civil.year()), static_cast<int>(static_cast<unsigned>(civil.month())),
                static_cast<int>(static_cast<unsigned>(civil.day()))};
}

int LevelNumber(const Date& date) {
    // For example, 2000-03-01 is 31 + 29 = 60 days after the start, which gives level 100 + 60 =
    // 160.
    return DailyFirstNumber + DaysSince2000(date);
}

bool PlayedOn(const Date& date) {
    return engine::Prefs::GetInt(DateKey) == Key(date);
}

bool Begin(const Date& date) {
    if (PlayedOn(date)) return false;
    engine::Prefs::SetInt(DateKey, Key(date));
    // Cleared together with the new day, or the last day's result would read as this one's.
    engine::Prefs::SetInt(OutcomeKey, static_cast<int>(Outcome::Unfinished));
    engine::Prefs::SetInt(ShotsKey, 0);
    engine::Prefs::SetInt(StarsKey, 0);
    engine::Prefs::Flush();
    return true;
}

bool Finish(const Result& result, bool playedOn) {
    if (!engine::Prefs::HasKey(DateKey)) return false;
    const int kept = engine::Prefs::GetInt(OutcomeKey);
    // With a loss kept, a win with playedOn set is taken, but a second loss is refused, so the
    // shots of the first loss stay.
    const bool takes =
        kept == static_cast<int>(Outcome::Unfinished) ||
        (playedOn && kept == static_cast<int>(Outcome::Lost) && result.outcome == Outcome::Won);
    if (!takes) return false;
    engine::Prefs::SetInt(OutcomeKey, static_cast<int>(result.outcome));
    engine::Prefs::SetInt(ShotsKey, result.shots);
    engine::Prefs::SetInt(StarsKey, result.outcome == Outcome::Won ? result.stars : 0);
    engine::Prefs::Flush();
    return true;
}

std::optional<Result> ResultOn(const Date& date) {
    if (!PlayedOn(date)) return std::nullopt;
    const int outcome = engine::Prefs::GetInt(OutcomeKey);
    Result result;
    // A hand-edited outcome outside the three reads as unfinished.
    result.outcome = outcome == 1 ? Outcome::Won : outcome == 2 ? Outcome::Lost : Outcome::Unfinished;
    // Stored numbers are brought into range: negative shots read as 0, and a win with 9 stars
    // stored reads as 3, with 0 stored as 1.
    result.shots = std::max(0, engine::Prefs::GetInt(ShotsKey));
    result.stars = result.outcome == Outcome::Won ? std::clamp(engine::Prefs::GetInt(StarsKey), 1, 3) : 0;
    return result;
}

std::string ShareText(const Date& date, const Result& result) {
    // The day stays in ISO form in every language: whoever reads the line can tell the day.
    const std::string day = ToString(date);
    const std::string shots = engine::Strings::Count("share.shots", result.shots);
    switch (result.outcome) {
        case Outcome::Won: {
            std::string stars;
            for (int i = 0; i < 3; ++i) stars += i < result.stars ? "\u2605" : "\u2606";
            return engine::Strings::Format("share.won", day, shots, stars);
        }
        case Outcome::Lost:
            return engine::Strings::Format("share.lost", day, shots);
        case Outcome::Unfinished:
            break;
    }
    return engine::Strings::Format("share.unfinished", day);
}

}  // namespace DailyChallenge

namespace DailyChallenge {

bool ShareResult(const Date& date) {
    const std::optional<Result> result = ResultOn(date);
    // ShareText has a line for an unfinished day too, but such a day is not shared from here.
    if (!result || result->outcome == Outcome::Unfinished) return false;
    return engine::Clipboard::Share(ShareText(date, *result));
}

}  // namespace DailyChallenge
