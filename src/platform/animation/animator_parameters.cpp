/*
 * Keeps the live parameter values in a flat list with the same order as the controller's own. That
 * order lets conditions and blends read by index, while callers holding an id go through a linear
 * search. Reset has to run before any access by index, and an unknown id yields null plus a single
 * warning.
 */
#include "platform/animation/animator_parameters.h"

#include <algorithm>
#include <string>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace engine {

void AnimatorParameters::Reset(const AnimatorController* controller) {
    values_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        values_.push_back({p.id, p.kind, p.defaultValue, 0});
}

AnimatorParameters::Parameter* AnimatorParameters::Find(int id, const Component& owner) {
    for (Parameter& p : values_)
        if (p.id == id) return &p;
    WarnUnknown(id, owner);
    return nullptr;
}

const AnimatorParameters::Parameter* AnimatorParameters::Find(int id, const Component& owner) const {
    for (const Parameter& p : values_)
        if (p.id == id) return &p;
    WarnUnknown(id, owner);
    return nullptr;
}

const AnimatorParameters::Parameter* AnimatorParameters::FindDefault(const AnimatorController* controller,
                                                                     int id, const Component& owner) const {
    // Static so that the returned pointer outlives the call, and one per thread. The next
    // successful lookup on the same thread overwrites it, so read the value before asking for
    // another.
    static thread_local Parameter fallback;
    if (controller)
        if (int i = controller->FindParameter(id); i >= 0) {
            fallback = {id, controller->parameters[i].kind, controller->parameters[i].defaultValue, 0};
            return &fallback;
        }
    WarnUnknown(id, owner);
    return nullptr;
}

void AnimatorParameters::WarnUnknown(int id, const Component& owner) const {
    // Reset leaves this list alone, so an id already reported stays quiet after a controller
    // change too.
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Log::Warning("Animator on " + owner.gameObject().name() + ": the controller has no parameter with id " +
                     std::to_string(id),
                 &owner);
}

}  // namespace engine
