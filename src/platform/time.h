#pragma once
// Game time: the engine's scaled clock. The frame loop advances it once at the start of each frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static double time() { return time_; }           // scaled seconds since start
    static float deltaTime() { return deltaTime_; }  // scaled seconds since the previous frame
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static std::uint64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // The frame rate the windowed loop paces itself to; headless runs ignore it and step 1/60 s.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the frame loop only.
    static void BeginFrame(float unscaledSeconds);

private:
    static inline double time_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline std::uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
