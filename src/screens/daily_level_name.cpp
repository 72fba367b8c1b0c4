#include "screens/daily_level_name.h"

#include <array>

#include <fmt/format.h>

#include "flow/level_manager_base.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"

std::string DailyLevelName::Name(const DailyChallenge::Date& date) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return fmt::format("Daily {} {}", kMonths[static_cast<std::size_t>((date.month + 11) % 12)], date.day);
}

std::string DailyLevelName::NameOfStarted() {
    // The day the attempt in play began, which stays its day past midnight.
    const int key = engine::Prefs::GetInt(DailyChallenge::DateKey);
    return Name({key / 10000, key / 100 % 100, key % 100});
}

void DailyLevelName::OnCreate() {
    if (!levelNumber) levelNumber = gameObject().GetComponent<TextFromVariable>();
}

void DailyLevelName::Refresh() {
    const LevelManagerBase* levels = LevelManagerBase::Instance();
    const bool daily = levels && levels->DailyInPlay();
    if (daily == showingDaily_) return;
    showingDaily_ = daily;
    if (!levelNumber) return;
    if (!daily) return levelNumber->ShowValueAgain();
    levelNumber->ShowInstead(NameOfStarted());
}
