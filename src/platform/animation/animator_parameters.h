#pragma once
// An animator's parameters: the controller's floats, ints, bools and triggers as they stand, looked
// up by the id StringToHash gives their name. Ints, bools and triggers are stored exactly in the
// float; a damped float keeps its velocity from one SetFloat to the next.
#include <vector>

#include "platform/animation/animator_controller.h"

namespace engine {

class Component;

class AnimatorParameters {
public:
    struct Parameter {
        int id = 0;
        AnimatorParameterType kind = AnimatorParameterType::Float;
        float value = 0;
        float velocity = 0;
    };

    // The controller's parameters at their authored defaults (none without a controller).
    void Reset(const AnimatorController* controller);

    // The parameter with `id`; nullptr, warned once on `owner`, when the controller has none.
    Parameter* Find(int id, const Component& owner);
    const Parameter* Find(int id, const Component& owner) const;
    // Before the controller first plays: what `id` holds by the controller's authoring.
    const Parameter* FindDefault(const AnimatorController* controller, int id, const Component& owner) const;

    // By the index the controller gives the parameter (conditions and blends hold indices).
    Parameter& operator[](int index) { return values_[index]; }
    const Parameter& operator[](int index) const { return values_[index]; }

private:
    void WarnUnknown(int id, const Component& owner) const;

    std::vector<Parameter> values_;
    mutable std::vector<int> warned_;
};

}  // namespace engine
