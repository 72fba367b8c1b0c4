/*
 * Turns an authored state machine from names into indices and refuses one that does not hold
 * together. The Describe methods list the authored fields; once those are loaded, OnLoaded checks
 * the parameters, then the states, the default state and the transitions, storing ids and indices
 * beside the names. The order matters: states look up parameters, and transitions look up both.
 * The first problem throws and ends the load.
 */
#include "platform/animation/animator_controller.h"

#include "platform/animation/animator.h"

namespace engine {

// `id` is left out because OnLoaded derives it from the name; the index fields of the types below
// are left out for the same reason.
void AnimatorParameter::Describe(Fields& f) {
    f("name", name);
    f("kind", kind);
    f("defaultValue", defaultValue);
}

void AnimatorCondition::Describe(Fields& f) {
    f("parameter", parameter);
    f("mode", mode);
    f("threshold", threshold);
}

void BlendMotion::Describe(Fields& f) {
    f("clip", clip);
    f("threshold", threshold);
}

void AnimatorState::Describe(Fields& f) {
    f("name", name);
    f("clip", clip);
    f("loop", loop);
    f("speed", speed);
    f("blendParameter", blendParameter);
    f("blendClips", blendClips);
}

void AnimatorTransition::Describe(Fields& f) {
    f("from", from);
    f("to", to);
    f("duration", duration);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
    f("conditions", conditions);
}

void AnimatorController::Describe(Fields& f) {
    f("parameters", parameters);
    f("defaultState", defaultState);
    f("states", states);
    f("transitions", transitions);
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Compares the hashes that OnLoaded stores, so it is meaningful only after the load. Returns -1
// for an unknown id.
int AnimatorController::FindParameter(int id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

void AnimatorController::OnLoaded() {
    // An asset written inline in another file has no path, so its errors need a substitute name.
    const std::string file = path().empty() ? std::string("an animator controller") : path();
    auto fail = [&](const std::string& field, const std::string& what) {
        throw AssetError(file + ": " + field + ": " + what);
    };
    auto parameterIndex = [&](const std::string& field, const std::string& name) {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name) return static_cast<int>(i);
        fail(field, "no parameter named \"" + name + "\"");
        // Not reached, since `fail` throws; it only completes the lambda's int result.
        return -1;
    };

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        AnimatorParameter& p = parameters[i];
        const std::string field = "parameters[" + std::to_string(i) + "]";
        if (p.name.empty()) fail(field, "a parameter needs a name");
        p.id = Animator::StringToHash(p.name);
        // Comparing ids rather than names also rejects two different names with the same hash,
        // which FindParameter could not tell apart.
        for (std::size_t j = 0; j < i; ++j)
            if (parameters[j].id == p.id) fail(field, "\"" + p.name + "\" is declared twice");
    }
    if (states.empty()) fail("states", "a controller needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        const std::string field = "states[" + std::to_string(i) + "]";
        // "Any" is reserved: a transition's `from` uses it for every state, so a state of that
        // name could not be addressed.
        if (s.name.empty() || s.name == "Any") fail(field, "a state needs a name other than \"Any\"");
        // FindState returns the first match, so a second "Idle" at index 2 finds 0 and is refused.
        if (FindState(s.name) != static_cast<int>(i)) fail(field, "\"" + s.name + "\" is declared twice");
        if (!s.blendClips.empty()) {
            s.blendParameterIndex = parameterIndex(field + ".blendParameter", s.blendParameter);
            if (parameters[s.blendParameterIndex].kind != AnimatorParameterType::Float)
                fail(field + ".blendParameter", "a blend follows a Float parameter");
            for (std::size_t j = 0; j < s.blendClips.size(); ++j) {
                if (!s.blendClips[j].clip) fail(field + ".blendClips[" + std::to_string(j) + "]", "no clip");
                // Equal neighbours pass: 0, 0, 1 is accepted, 0, 1, 0.5 is not.
                if (j > 0 && s.blendClips[j].threshold < s.blendClips[j - 1].threshold)
                    fail(field + ".blendClips", "thresholds must rise");
            }
        }
    }
    // Index 0 exists here because an empty state list was refused above.
    defaultStateIndex_ = defaultState.empty() ? 0 : FindState(defaultState);
    if (defaultStateIndex_ < 0) fail("defaultState", "no state named \"" + defaultState + "\"");

    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const std::string field = "transitions[" + std::to_string(i) + "]";
        // -1 means both "Any" and not found, so the check below looks at the name as well.
        t.fromIndex = t.from == "Any" ? -1 : FindState(t.from);
        if (t.from != "Any" && t.fromIndex < 0) fail(field + ".from", "no state named \"" + t.from + "\"");
        // "Any" fails as a target, since no state can carry that name.
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0) fail(field + ".to", "no state named \"" + t.to + "\"");
        if (t.duration < 0) fail(field + ".duration", "must not be negative");
        if (t.conditions.empty() && !t.hasExitTime)
            fail(field, "a transition needs a condition or an exit time");
        for (std::size_t j = 0; j < t.conditions.size(); ++j) {
            AnimatorCondition& c = t.conditions[j];
            const std::string cfield = field + ".conditions[" + std::to_string(j) + "]";
            c.parameterIndex = parameterIndex(cfield + ".parameter", c.parameter);
            const AnimatorParameterType kind = parameters[c.parameterIndex].kind;
            const bool flag = kind == AnimatorParameterType::Bool || kind == AnimatorParameterType::Trigger;
            const bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // The mode must suit the kind. As the default mode is If, a condition that omits it
            // works for a trigger but is refused for a Float or Int.
            if (flag != flagMode)
                fail(cfield + ".mode", flag ? "a bool or trigger is tested with If or IfNot"
                                            : "a number is compared with Greater, Less, Equals or NotEqual");
            // Only an Int may use all four comparisons; exact equality is refused for a Float.
            if (kind == AnimatorParameterType::Float &&
                (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual))
                fail(cfield + ".mode", "a float is compared with Greater or Less");
        }
    }
}

}  // namespace engine
