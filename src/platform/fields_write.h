/*
 * Writes a described field by choosing the JSON form from its C++ type at compile time. WriteField
 * finds the member under the field's name and Write fills it, calling itself for list and map
 * elements and starting an inner Writer for nested describable values. FieldScope follows each
 * step down, so a failure deep inside is reported against its own place.
 */
#pragma once
// Writing described fields to JSON, each field type in the form its reader takes back.
#include "platform/fields.h"

namespace engine {

// Needs a Fields made by Writer, since out_ is used without a check. A member already under this
// name is overwritten.
template <class T>
void Fields::WriteField(const char* name, const T& field) {
    FieldScope scope(*this, name);
    Write(field, Member(*out_, name));
}

// The first matching branch wins: bool is tested before the integral types, which include it, and
// Describable last, after the types with a form of their own.
template <class T>
void Fields::Write(const T& value, nlohmann::json& out) {
    if constexpr (std::is_same_v<T, bool>) {
        SetBool(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        SetString(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        constexpr auto& names = EnumNames<T>::names;
        const auto n = static_cast<long long>(value);
        // A value without a name is written as its number, which the reader also accepts: with
        // three names, 1 is written as the second name and 5 as the number 5.
        if (n >= 0 && static_cast<std::size_t>(n) < names.size())
            SetString(out, names[static_cast<std::size_t>(n)]);
        else
            SetInt(out, n);
    } else if constexpr (std::is_integral_v<T>) {
        // Unsigned values have their own setter because one above 2^63 - 1 would turn negative as
        // a long long.
        if constexpr (std::is_unsigned_v<T>)
            SetUnsigned(out, value);
        else
            SetInt(out, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        SetFloat(out, value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        SetFloats(out, &value.x, 2);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        SetFloats(out, &value.x, 3);
    } else if constexpr (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>) {
        // Copied by name because a quaternion's memory order depends on how the maths library is
        // set up; ReadQuat expects w last.
        const float xyzw[4] = {value.x, value.y, value.z, value.w};
        SetFloats(out, xyzw, 4);
    } else if constexpr (std::is_same_v<T, Vec2i>) {
        SetInts(out, &value.x, 2);
    } else if constexpr (std::is_same_v<T, ColorRGBA>) {
        // Written as numbers, not hex text, so that fractions finer than 1/255 and values above 1
        // survive.
        const float rgba[4] = {value.r, value.g, value.b, value.a};
        SetFloats(out, rgba, 4);
    } else if constexpr (std::is_same_v<T, Curve>) {
        WriteCurve(value, out);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        // Null is written explicitly, and reading it back clears the reference instead of keeping
        // a default.
        if (!value)
            SetNull(out);
        else if constexpr (std::is_same_v<Target, SceneObject>)
            WriteObjectPath(*value, out);
        else
            WriteComponentPath(*value, out);
    } else if constexpr (detail::IsShared<T>::value) {
        if (!value)
            SetNull(out);
        else if constexpr (std::is_base_of_v<Template, typename T::element_type>)
            WriteTemplate(*value, out);
        else
            WriteAsset(*value, out);
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        SetArray(out);
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldScope scope(*this, "[" + std::to_string(i) + "]");
            // Each element is finished before the next Append, which could move the list and
            // invalidate the reference.
            Write(value[i], Append(out));
        }
    } else if constexpr (detail::IsStringMap<T>::value) {
        SetObject(out);
        for (const auto& [key, element] : value) {
            FieldScope scope(*this, key);
            Write(element, Member(out, key));
        }
    } else if constexpr (detail::IsBoundEvent<T>::value) {
        value.WriteCalls(*this, out);
    } else if constexpr (Describable<T>) {
        SetObject(out);
        // The namer is passed on, so references inside nested values can still be written, and the
        // path continues from this field.
        Fields inner = Writer(out, namer_, context_);
        inner.fieldPath_ = fieldPath_;
        // Describe is not const, but a writer only reads what it is handed.
        const_cast<T&>(value).Describe(inner);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be written");
    }
}

}  // namespace engine
