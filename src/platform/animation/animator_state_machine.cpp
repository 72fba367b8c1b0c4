/*
 * Decides which state plays and how far a crossfade to the next one has come. Jump starts a state;
 * each Advance then moves the clocks, finishes a fade that is due and looks for a transition to
 * take. Clip lengths come from the sampler, which must be bound to the same controller, and
 * conditions read the parameters by index. The machine poses nothing itself: current(), next() and
 * fade() only tell what to sample and at what weight.
 */
#include "platform/animation/animator_state_machine.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator_parameters.h"

namespace engine {

float AnimatorStateMachine::fade() const {
    return next_.state >= 0 && fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0;
}

void AnimatorStateMachine::Stop() {
    current_ = {};
    next_ = {};
}

void AnimatorStateMachine::Jump(int state, float time) {
    current_ = {state, time};
    next_ = {};
}

float AnimatorStateMachine::NormalizedTime(const Playing& p, const AnimatorSampler& clips) const {
    if (p.state < 0) return 0;
    const float length = clips.StateLength(p.state);
    // A state without length counts as finished, so an exit time of up to 1 doesn't hold it back.
    return length > 0 ? p.time / length : 1.0f;
}

void AnimatorStateMachine::Advance(const AnimatorController& controller, const AnimatorSampler& clips,
                                   AnimatorParameters& parameters, float dt) {
    // Needs a playing state, as the index is used unchecked: after Stop it is -1, and Jump has to
    // come first.
    current_.time += dt * controller.states[current_.state].speed;
    if (next_.state >= 0) {
        next_.time += dt * controller.states[next_.state].speed;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            // The incoming state keeps the time it gathered during the fade, so it plays on
            // without restarting. With next_ emptied, the check below can start another transition
            // in this same call.
            current_ = next_;
            next_ = {};
        }
    }
    // A running crossfade is never interrupted by a transition; a trigger set meanwhile keeps its
    // value and is considered once the fade ends.
    if (next_.state < 0) TryTransitions(controller, clips, parameters);
}

bool AnimatorStateMachine::ConditionsHold(const AnimatorController& controller, const AnimatorSampler& clips,
                                          const AnimatorParameters& parameters,
                                          const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        const AnimatorState& from = controller.states[current_.state];
        // With an exit time of 0.75, a looping state at 2.8 passes as 0.8, but at 3.1 it is 0.1
        // and has to wait for 3.75. From 1 upward the exit time counts whole loops, so 2 means
        // after two passes.
        float n = NormalizedTime(current_, clips);
        // A looping state offers its exit once per loop, at the same point of each pass.
        if (from.loop && t.exitTime < 1) n -= std::floor(n);
        if (n < t.exitTime) return false;
    }
    // Every condition has to hold; a transition with none depends on its exit time alone, or is
    // free to go at once.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = parameters[c.parameterIndex].value;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Compared as whole numbers, so 1.8 and 2.4 both equal a threshold of 2.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void AnimatorStateMachine::TryTransitions(const AnimatorController& controller, const AnimatorSampler& clips,
                                          AnimatorParameters& parameters) {
    // "Any" transitions take precedence over the current state's own, as a designer expects an
    // interrupting trigger (a hit, a tap) to win over a state's ordinary exit.
    for (int pass = 0; pass < 2; ++pass) {
        // Within a pass the controller's order decides: the first transition that holds is taken
        // and the rest are not looked at.
        for (const AnimatorTransition& t : controller.transitions) {
            const bool fromAny = t.fromIndex < 0;
            if (pass == 0 ? !fromAny : t.fromIndex != current_.state) continue;
            if (!ConditionsHold(controller, clips, parameters, t)) continue;
            StartTransition(parameters, t);
            return;
        }
    }
}

void AnimatorStateMachine::StartTransition(AnimatorParameters& parameters, const AnimatorTransition& t) {
    // Triggers are used up only by the transition that is taken, and before either way out below,
    // so one firing can't also set off a later transition.
    for (const AnimatorCondition& c : t.conditions)
        if (parameters[c.parameterIndex].kind == AnimatorParameterType::Trigger)
            parameters[c.parameterIndex].value = 0;
    // No duration means a cut: the new state becomes current right away, and fade() never has a
    // zero duration to divide by.
    if (t.duration <= 0) {
        current_ = {t.toIndex, 0};
        next_ = {};
        return;
    }
    next_ = {t.toIndex, 0};
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

}  // namespace engine
