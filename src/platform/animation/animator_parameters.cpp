#include "platform/animation/animator.h"

#include <string>

#include "platform/animation/damping.h"
#include "platform/log.h"

// The controller's parameters: floats, bools, integers and triggers, looked up by id.

namespace engine {

Animator::Parameter* Animator::Find(int id) {
    if (bound_ != controller.get()) Rebind();
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    WarnUnknown(id);
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
    if (bound_ != controller.get()) {
        // Not played yet: the authored default is what the parameter holds.
        static thread_local Parameter fallback;
        if (controller)
            if (int i = controller->FindParameter(id); i >= 0) {
                fallback = {id, controller->parameters[i].kind, controller->parameters[i].defaultValue, 0};
                return &fallback;
            }
        WarnUnknown(id);
        return nullptr;
    }
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    WarnUnknown(id);
    return nullptr;
}

void Animator::WarnUnknown(int id) const {
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Log::Warning("Animator on " + gameObject().name() + ": the controller has no parameter with id " +
                     std::to_string(id),
                 this);
}

void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Find(id)) {
        p->value = value;
        p->velocity = 0;
    }
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (Parameter* p = Find(id)) p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id);
    return p ? p->value : 0.0f;
}

void Animator::SetBool(int id, bool value) {
    if (Parameter* p = Find(id)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    return p && p->value != 0;
}

void Animator::SetInteger(int id, int value) {
    if (Parameter* p = Find(id)) p->value = static_cast<float>(value);
}

int Animator::GetInteger(int id) const {
    const Parameter* p = Find(id);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void Animator::SetTrigger(int id) {
    SetBool(id, true);
}

void Animator::ResetTrigger(int id) {
    SetBool(id, false);
}

}  // namespace engine
