#include "rig/fps_counter.h"

#include <cmath>

#include "platform/fields.h"
#include "platform/time.h"

void FpsCounter::Describe(engine::Fields& f) {
    f("refreshInterval", refreshInterval);
    f("fps", fps);
}

int FpsCounter::Rate(int frames, float seconds) {
    return static_cast<int>(std::ceil(static_cast<double>(frames) / static_cast<double>(seconds)));
}

void FpsCounter::Start() {
    count = 0;
    totalTime = 0;
}

void FpsCounter::Update() {
    totalTime += engine::Time::unscaledDeltaTime();
    ++count;
    // A zero interval (or frames of no time) would divide by zero: wait for time to pass.
    if (totalTime <= 0 || totalTime < refreshInterval) return;
    if (fps) fps->SetValue(Rate(count, totalTime));
    count = 0;
    totalTime = 0;
}
