/*
 * Copies the target's position plus an offset to this object, and its rotation if wanted, after
 * the frame's ordinary updates. Only the height is ever eased: with verticalLerp 5 and a frame of
 * 0.02 s it covers a tenth of the gap.
 */
#include "rig/follow.h"

#include "platform/fields.h"
#include "platform/scene_object.h"
#include "platform/time.h"

void Follow::Describe(engine::Fields& f) {
    f("target", target);
    f("offset", offset);
    f("dontRotate", dontRotate);
    f("smoothing", smoothing);
    f("verticalLerp", verticalLerp);
}

void Follow::LateUpdate() {
    engine::SceneObject* followed = target.get();
    if (!followed) return;
    const engine::Transform& t = followed->transform();
    const engine::Vec3 desired = t.position() + offset;
    engine::Vec3 next = desired;
    if (smoothing)
        next.y = engine::Lerp(transform().position().y, desired.y, verticalLerp * engine::Time::deltaTime());
    transform().SetPosition(next);
    if (!dontRotate) transform().SetRotation(t.rotation());
}
