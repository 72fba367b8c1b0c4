#pragma once
// Trigger: reacts to a solid contact (Contact) or to an object entering its trigger volume
// (Overlap), from objects on the layers of its mask, and invokes TriggeredCallback with its own
// object and the other collider. A one-time trigger fires once, for the first object on an
// accepted layer; objects on other layers do not use it up.
#include <array>
#include <cstdint>

#include "platform/bound_event.h"
#include "platform/component.h"

namespace engine {
class Collider;
}

enum class ReactTo { Contact = 0, Overlap = 1 };

template <>
struct engine::EnumNames<ReactTo> {
    static constexpr std::array names{"Contact", "Overlap"};
};

class Trigger : public engine::Component {
public:
    static constexpr const char* TypeName = "Trigger";
    ReactTo type = ReactTo::Contact;
    std::int32_t layerMask = -1;
    bool oneTime = false;
    engine::BoundEvent<engine::SceneObject*, engine::Collider*> TriggeredCallback;

    bool activated() const { return activated_; }
    // An editor test action: the callback with no collider, every check bypassed.
    void TestCallback();

    void Describe(engine::Fields& f) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Handle(engine::Collider& other);

    bool activated_ = false;
    bool showCallbacks_ = false;  // the editor's fold-out; nothing in the game reads it
};
