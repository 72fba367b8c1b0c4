/*
 * Activates each object still referenced in one authored list, once at creation, provided the
 * component itself is enabled by then.
 */
#include "rig/auto_activate_in_awake.h"

#include "platform/fields.h"
#include "platform/scene_object.h"

void AutoActivateInAwake::Describe(engine::Fields& f) {
    f("toActivate", toActivate);
    f("toActivateInEditorOnly", toActivateInEditorOnly);
}

void AutoActivateInAwake::OnCreate() {
    if (!enabled()) return;
    for (const engine::Ref<engine::SceneObject>& o : toActivate)
        if (o) o->SetActive(true);
}
