#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads empty once the object is
// destroyed, so game code can keep one across frames and test it with `if (ref)`.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "platform/check.h"
#include "platform/object.h"

namespace engine {

namespace detail {
[[noreturn]] void DeadRefReached(const char* typeName);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)  // NOLINT: a Ref is made from a pointer everywhere it is assigned
        : ptr_(object), slot_(object ? object->slot() : 0), generation_(object ? object->generation() : 0) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT
        : ptr_(other.ptr_), slot_(other.slot_), generation_(other.generation_) {}

    // The object, or nullptr once it has been destroyed.
    T* get() const { return ptr_ && Object::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Reaching through an empty or dead handle is a fault in the caller: checked and debug builds
    // stop on it with the type's name, where an unchecked build would only crash somewhere later.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    // Identity, whether or not the object still exists: two refs to one object compare equal.
    // (slot, generation) names one object for the life of the process; an address does not,
    // since a new object may be built where a destroyed one lived.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    // `ref == nullptr` asks whether the object is gone (or was never set).
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

    // The pointer as it was stored, without the liveness check: for use as a map key only.
    const void* key() const { return ptr_; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;
    T* Checked() const {
        T* object = get();
#ifdef ENGINE_CHECKED
        if (!object) detail::DeadRefReached(typeid(T).name());
#endif
        return object;
    }
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>{}(r.key());
    }
};
