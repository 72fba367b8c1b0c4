#pragma once
// FirstLevelOnly: switches its object off on the load of any level but the tutorial one, so a
// returning player who is past the first level never sees the tutorial hand. It never switches
// the object back on: a tutorial that has gone stays gone. The day's challenge is no first level
// either: a new player's daily board has no hand, and their first level has it back afterwards.
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"

class Level;

class FirstLevelOnly : public engine::Component {
public:
    static constexpr const char* TypeName = "FirstLevelOnly";
    std::shared_ptr<IntVariable> levelIndex;
    int tutorialLevelIndex = 0;

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    void OnLevelLoaded(Level* level);

    bool awayForTheDaily_ = false;
};
