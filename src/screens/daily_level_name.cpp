#include "screens/daily_level_name.h"

#include <string>

#include "flow/level_manager_base.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/strings.h"

// The day and the month's short name in the language's own order ("Daily Dec 31", "Diario 31 dic").
std::string DailyLevelName::Name(const DailyChallenge::Date& date) {
    const int month = (date.month + 11) % 12 + 1;
    return engine::Strings::Format("daily.name", date.day,
                                   engine::Strings::Get("daily.month." + std::to_string(month)));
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
