/*
 * Funnels collision and overlap callbacks into one handler, which applies the one-time and layer
 * checks before invoking the bound callback; the type field decides which of the two sources is
 * heard.
 */
#include "rig/trigger.h"

#include "foundation/layer_mask_extensions.h"
#include "platform/fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

void Trigger::Describe(engine::Fields& f) {
    f("reactTo", type);  // "type" names the component's class in a template
    f("layerMask", layerMask);
    f("oneTime", oneTime);
    f("TriggeredCallback", TriggeredCallback);
}

void Trigger::TestCallback() {
    TriggeredCallback.Invoke(&gameObject(), nullptr);
}

void Trigger::OnCollisionEnter(const engine::Collision& collision) {
    if (type == ReactTo::Contact && collision.collider) Handle(*collision.collider);
}

void Trigger::OnTriggerEnter(engine::Collider& other) {
    if (type == ReactTo::Overlap) Handle(other);
}

void Trigger::Handle(engine::Collider& other) {
    if (oneTime && activated_) return;
    if (!LayerMaskExtensions::Includes(layerMask, other.gameObject().layer())) return;
    // Set before the callback runs, so a contact caused from inside the callback cannot fire a
    // one-time trigger again.
    if (oneTime) activated_ = true;
    TriggeredCallback.Invoke(&gameObject(), &other);
}
