/*
 * Ties a component to its owning object and, through it, to the scene. Each call that needs the
 * scene first looks it up through `owner_` and copes with there being none. Enabling or routine
 * changes are then handed on to the scene or its routine list.
 */
#include "platform/component.h"

#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so code run from Activate or Deactivate already reads the
    // new value.
    enabled_ = enabled;
    Scene* scene = owner_ ? owner_->scene() : nullptr;
    if (!scene || !owner_->activeInHierarchy()) return;
    if (enabled)
        scene->Activate(*this);
    else
        scene->Deactivate(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = owner_ ? owner_->scene() : nullptr;
    // Only the object must be active: `enabled_` is not asked, so a disabled component can still
    // start routines.
    if (!scene || !owner_->activeInHierarchy()) {
        // The routine would be stopped at once anyway: its object is not running.
        Log::Warning("A routine cannot start on \"" + (owner_ ? owner_->name() : std::string("?")) +
                         "\": the object is inactive",
                     this);
        return {};
    }
    return scene->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Scene* scene = owner_ ? owner_->scene() : nullptr) scene->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Scene* scene = owner_ ? owner_->scene() : nullptr) scene->routines().StopAll(this);
}

}  // namespace engine
