#pragma once
// An animator's state machine: the playing state, the one it crossfades to, and the transitions
// that move it on when their exit time and conditions hold.
#include "platform/animation/animator_sampling.h"

namespace engine {

class AnimatorParameters;

class AnimatorStateMachine {
public:
    using Playing = AnimatorSampler::Playing;

    const Playing& current() const { return current_; }
    const Playing& next() const { return next_; }  // state -1 when no crossfade runs
    bool inTransition() const { return next_.state >= 0; }
    // How far the crossfade has come, in [0, 1]: the next state's weight (0 without one).
    float fade() const;

    // Stops: no state plays.
    void Stop();
    // Plays `state` from `time` seconds, no crossfade.
    void Jump(int state, float time = 0);
    // Seconds into the state over its length (past 1 for a loop that came round).
    float NormalizedTime(const Playing& p, const AnimatorSampler& clips) const;

    // Moves the clocks on by `dt` seconds, ends a crossfade that has run its course, and then,
    // without one running, starts the first transition whose exit time and conditions hold
    // (consuming the triggers it used).
    void Advance(const AnimatorController& controller, const AnimatorSampler& clips,
                 AnimatorParameters& parameters, float dt);

private:
    bool ConditionsHold(const AnimatorController& controller, const AnimatorSampler& clips,
                        const AnimatorParameters& parameters, const AnimatorTransition& t) const;
    void TryTransitions(const AnimatorController& controller, const AnimatorSampler& clips,
                        AnimatorParameters& parameters);
    void StartTransition(AnimatorParameters& parameters, const AnimatorTransition& t);

    Playing current_;
    Playing next_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace engine
