/*
 * Turns a pointer press into a ragdoll switch, using a camera ray to find the point and direction
 * of the hit.
 */
#include "rig/tap_to_ragdoll.h"

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"

void TapToRagdoll::Describe(engine::Fields& f) {
    f("ragdoll", ragdoll);
    f("force", force);
    f("radius", radius);
}

void TapToRagdoll::Update() {
    RagdollManager* r = ragdoll.get();
    if (!r || !engine::Input::GetPointerDown()) return;
    // Standing up needs no hit on the character: a press anywhere does it, and the return keeps
    // the same press from knocking it over again.
    if (r->ragdollEnabled()) {
        r->SetActive(false);
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::pointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 100)) return;
    // A hit on some other object ends the tap here.
    if (!hit.collider->transform().IsChildOf(r->transform())) return;
    r->SetActive(DamageInfo{hit.point, ray.direction * force, radius});
}
