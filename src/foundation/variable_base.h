#pragma once
// VariableBase: a value shared through a data asset. Writers call SetValue; readers read Value()
// when they need it or subscribe to ValueChangedEvent.
//
// A write that changes the value tells every subscriber the new value first and stores it only
// afterwards, so a subscriber that reads Value() during the notification still sees the old one.
// The authored "value" is the value at every launch; run-time writes stay in memory.
#include <cmath>
#include <string>

#include "platform/asset.h"
#include "platform/curve.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace variable_equality {

inline bool Same(bool a, bool b) {
    return a == b;
}
inline bool Same(int a, int b) {
    return a == b;
}
// +0 and -0 are one value; a NaN is the same as a NaN, so assigning NaN again raises nothing.
inline bool Same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
inline bool Same(const std::string& a, const std::string& b) {
    return a == b;
}
// Exact, component by component, with no tolerance.
inline bool Same(const engine::Vec3& a, const engine::Vec3& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
inline bool Same(const engine::Curve& a, const engine::Curve& b) {
    return a == b;
}

}  // namespace variable_equality

// U is the concrete kind (it only makes each kind a type of its own); T is the value type.
template <class U, class T>
class VariableBase : public engine::DataAsset {
public:
    using ValueType = T;

    virtual T Value() const { return value; }

    virtual void SetValue(T v) {
        if (variable_equality::Same(value, v)) return;
        ValueChangedEvent.Raise(v);
        value = std::move(v);
    }

    engine::Event<T> ValueChangedEvent;

    void Describe(engine::Fields& f) override { f("value", value); }

protected:
    T value{};
};
