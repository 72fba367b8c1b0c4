#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

// The state machine: the playing state, its transitions and their conditions.

namespace engine {

std::string_view Animator::currentStateName() const {
    if (!controller || bound_ != controller.get() || current_.state < 0) {
        if (controller) return controller->states[controller->defaultStateIndex()].name;
        return {};
    }
    return controller->states[current_.state].name;
}

void Animator::Play(std::string_view stateName, float normalized) {
    if (bound_ != controller.get()) Rebind();
    if (!controller) return;
    const int state = controller->FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator on " + gameObject().name() + ": no state named " + std::string(stateName),
                     this);
        return;
    }
    current_.state = state;
    current_.time = normalized * StateLength(state);
    next_ = {};
}

float Animator::StateLength(int state) const {
    const std::vector<int>& indices = stateClips_[state];
    if (indices.empty()) return 0;
    if (indices.size() == 1) return clips_[indices[0]].clip->length;
    float longest = 0;  // a blend's clips play at their own pace; its exit time follows the longest
    for (int i : indices) longest = std::max(longest, clips_[i].clip->length);
    return longest;
}

float Animator::NormalizedTime(const Playing& p) const {
    if (!controller || p.state < 0 || bound_ != controller.get()) return 0;
    const float length = StateLength(p.state);
    return length > 0 ? p.time / length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        const AnimatorState& from = controller->states[current_.state];
        float n = NormalizedTime(current_);
        // A looping state offers its exit once per loop, at the same point of each pass.
        if (from.loop && t.exitTime < 1) n -= std::floor(n);
        if (n < t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const float v = parameters_[c.parameterIndex].value;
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

void Animator::TryTransitions() {
    // "Any" transitions take precedence over the current state's own, as a designer expects an
    // interrupting trigger (a hit, a tap) to win over a state's ordinary exit.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller->transitions) {
            const bool fromAny = t.fromIndex < 0;
            if (pass == 0 ? !fromAny : t.fromIndex != current_.state) continue;
            if (!ConditionsHold(t)) continue;
            StartTransition(t);
            return;
        }
    }
}

void Animator::StartTransition(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (parameters_[c.parameterIndex].kind == AnimatorParameterType::Trigger)
            parameters_[c.parameterIndex].value = 0;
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
