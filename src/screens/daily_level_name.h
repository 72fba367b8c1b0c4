#pragma once
// DailyLevelName: while the day's challenge is on the board, the level text beside it (a
// TextFromVariable showing "Level 7") names the day instead ("Daily Dec 31"); once the player's
// own level is back, the text shows its number again.
#include <string>

#include "flow/daily_challenge.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "screens/text_from_variable.h"

class DailyLevelName : public engine::Component {
public:
    static constexpr const char* TypeName = "DailyLevelName";

    engine::Ref<TextFromVariable> levelNumber;  // the one on this object when not set

    void Describe(engine::Fields& f) override { f("levelNumber", levelNumber); }

    // What the text reads while the daily of `date` is in play.
    static std::string Name(const DailyChallenge::Date& date);
    // The same for the daily last started, as the preference store keeps its day.
    static std::string NameOfStarted();

protected:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    bool showingDaily_ = false;
};
