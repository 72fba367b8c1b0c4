#pragma once
// LevelProgress: the share of the level's length travelled so far, for a progress bar. Only
// levels that carry a Finish have a length to travel.
#include <memory>

#include "flow/finish.h"
#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/ref.h"

class Level;

class LevelProgress : public engine::Component {
public:
    static constexpr const char* TypeName = "LevelProgress";
    std::shared_ptr<FloatVariable> levelProgress;
    std::shared_ptr<FloatVariable> distanceTravelled;
    engine::Ref<Finish> finish;  // looked up on every load
    float levelLength = 0;

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    void OnLevelLoaded(Level* level);
};
