// The board's motion routines. Each records what it needs in its first step (inside the call
// that starts it), then poses the balls once per frame for the time so far, and after the last
// frame applies the exact final pose and calls its completion.
#include <algorithm>

#include "board/spawner.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

constexpr float kShrinkScale = 0.75f;
constexpr float kFallSpeed = 9.81f;  // world units per second, without acceleration
constexpr float kHorizontalSquashOffset = -0.3f;
constexpr float kHorizontalSquash = 0.3f;

void SquashAlongY(Ball* ball, float value, float offset, float squash) {
    if (ball && ball->squash) ball->squash->SetInterpolator(value, engine::Axis::Y, offset, squash, 1);
}

void RestPose(Ball* ball, engine::Axis along) {
    if (ball && ball->squash) ball->squash->SetInterpolator(0, along, 1);
}

}  // namespace

engine::Routine Spawner::Shift(std::vector<ShiftTarget> targets, engine::Vec3 shift, engine::Curve curve,
                               float duration, std::function<void()> onComplete) {
    std::vector<engine::Vec3> starts;
    starts.reserve(targets.size());
    for (const ShiftTarget& target : targets)
        starts.push_back(target.first ? target.first->transform().position() : engine::Vec3(0));
    float t = 0;
    while (t < duration) {
        const float k = t / duration;
        const engine::Vec3 d = engine::Lerp(engine::Vec3(0), shift, curve.Evaluate(k));
        for (std::size_t i = 0; i < targets.size(); ++i) {
            Ball* ball = targets[i].first.get();
            if (!ball) continue;
            // The shrink follows time, not the slide's easing.
            if (targets[i].second)
                ball->transform().SetLocalScale(engine::Lerp(engine::Vec3(1), engine::Vec3(kShrinkScale), k));
            ball->transform().SetPosition(starts[i] + d);
        }
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (Ball* ball = targets[i].first.get()) ball->transform().SetPosition(starts[i] + shift);
    if (onComplete) onComplete();
}

// Each ball sinks by its own compression plus that of every ball squashed before it in this
// frame, so a stack settles like a spring; the first balls of a list give most.
engine::Routine Spawner::VerticalSquash(std::vector<BallList> columns, std::function<void()> onComplete) {
    const float duration = squashDuration;
    float t = 0;
    while (t < duration) {
        const float v = t / duration;
        float sink = 0;
        for (const BallList& column : columns) {
            for (std::size_t j = 0; j < column.size(); ++j) {
                const float k = std::clamp(static_cast<float>(j) / 2, 0.0f, 1.0f);
                sink += engine::Lerp(-0.3f, -0.1f, k);
                SquashAlongY(column[j].get(), v, sink, engine::Lerp(0.3f, 0.1f, k));
            }
        }
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    for (const BallList& column : columns)
        for (const engine::Ref<Ball>& ball : column) RestPose(ball.get(), engine::Axis::Y);
    if (onComplete) onComplete();
}

engine::Routine Spawner::VerticalSquash(BallList column, std::function<void()> onComplete) {
    std::vector<BallList> columns;
    columns.push_back(std::move(column));
    return VerticalSquash(std::move(columns), std::move(onComplete));
}

engine::Routine Spawner::HorizontalSquash(BallList survivors, std::function<void()> onComplete) {
    const float duration = squashDuration;
    float t = 0;
    while (t < duration) {
        for (const engine::Ref<Ball>& ball : survivors)
            if (ball && ball->squash)
                ball->squash->SetInterpolator(t / duration, engine::Axis::Z, kHorizontalSquashOffset,
                                              kHorizontalSquash, 1);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    for (const engine::Ref<Ball>& ball : survivors) RestPose(ball.get(), engine::Axis::Z);
    if (onComplete) onComplete();
}

// Every ball drops at the same constant speed; shorter falls land first and wait.
engine::Routine Spawner::Fall(std::vector<FallHeight> falls, std::function<void()> onComplete) {
    struct Drop {
        engine::Ref<Ball> ball;
        engine::Vec3 start, end;
        float duration;
    };
    std::vector<Drop> drops;
    drops.reserve(falls.size());
    int highest = 0;
    for (const auto& [ball, height] : falls) {
        highest = std::max(highest, height);
        const engine::Vec3 start = ball ? ball->transform().position() : engine::Vec3(0);
        drops.push_back({ball, start, start - engine::Vec3(0, 1, 0) * static_cast<float>(height),
                         static_cast<float>(height) / kFallSpeed});
    }
    const float duration = static_cast<float>(highest) / kFallSpeed;
    float t = 0;
    while (t < duration) {
        for (const Drop& drop : drops)
            if (drop.ball)
                drop.ball->transform().SetPosition(
                    engine::Lerp(drop.start, drop.end, drop.duration > 0 ? t / drop.duration : 1));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    for (const Drop& drop : drops)
        if (drop.ball) drop.ball->transform().SetPosition(drop.end);
    if (onComplete) onComplete();
}
