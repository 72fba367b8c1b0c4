#pragma once
// FpsCounter: the measured frame rate, written to an IntVariable every `refreshInterval` seconds.
// It counts real (unscaled) time, so a slowed or paused game still reports how fast it draws.
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"

class FpsCounter : public engine::Component {
public:
    static constexpr const char* TypeName = "FpsCounter";
    float refreshInterval = 0.5f;
    std::shared_ptr<IntVariable> fps;
    int count = 0;
    float totalTime = 0;

    // The rate for `frames` frames in `seconds`, rounded up; nothing to report for no time.
    static int Rate(int frames, float seconds);

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;
};
