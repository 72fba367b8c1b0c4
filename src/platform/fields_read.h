/*
 * Loads one described field at a time: LoadField takes the member, Read converts it by the field's
 * type, and Check applies the rule to the result. Read calls itself for lists, maps and arrays,
 * and gives a nested describable value its own loader. Conversions that do not depend on the
 * field's type are left to the plain member functions, such as ReadInt and ReadCurve. FieldScope
 * surrounds each step down, so that a failure is reported against the right element.
 */
#pragma once
// Loading described fields from JSON: each field type's reader and the rules a loaded field is held to.
#include "platform/fields.h"

namespace engine {

// A missing optional member leaves the field as it was, so defaults set beforehand survive. Check
// runs after the field is assigned, so a value that breaks its rule has already been stored when
// the failure is raised.
template <class T>
void Fields::LoadField(const char* name, T& field, const FieldRule& rule) {
    if (const nlohmann::json* value = Take(name)) {
        FieldScope scope(*this, name);
        Read(*value, field);
        Check(field, rule);
    } else if (rule.required) {
        FieldScope scope(*this, name);
        Fail("required, and missing");
    }
}

// Picks the reader at compile time, and the first match wins. bool has to precede the integral
// branch, which would accept it too, and the Describable branch comes last so that types with
// their own form keep it.
template <class T>
void Fields::Read(const nlohmann::json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        ReadBool(value, out);
    } else if constexpr (std::is_enum_v<T>) {
        constexpr auto& names = EnumNames<T>::names;
        long long n = 0;
        // Names are used only when the enum has some; otherwise the value must be a whole number
        // in the 32-bit range. A number is not compared with the names, so one beyond the list is
        // accepted.
        if (IsString(value) && names.size() > 0)
            n = ReadEnumName(value, names.data(), names.size());
        else
            ReadInt(value, n, -(1LL << 31), (1LL << 31) - 1);
        out = static_cast<T>(n);
    } else if constexpr (std::is_integral_v<T>) {
        long long n = 0;
        // Passing the type's own limits makes the cast below lossless: 300 for an 8-bit unsigned
        // field fails instead of becoming 44.
        ReadInt(value, n, static_cast<long long>(std::numeric_limits<T>::min()),
                static_cast<long long>(std::numeric_limits<T>::max()));
        out = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadSingle(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        ReadFloat(value, d);
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(value, out);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        ReadFloats(value, &out.x, 2, "[x, y]");
    } else if constexpr (std::is_same_v<T, Vec3>) {
        ReadFloats(value, &out.x, 3, "[x, y, z]");
    } else if constexpr (std::is_same_v<T, Vec4>) {
        ReadFloats(value, &out.x, 4, "[x, y, z, w]");
    } else if constexpr (std::is_same_v<T, Vec2i>) {
        ReadInts(value, &out.x, 2, "[x, y] integers");
    } else if constexpr (std::is_same_v<T, Quat>) {
        ReadQuat(value, out);
    } else if constexpr (std::is_same_v<T, ColorRGBA>) {
        ReadColor(value, out);
    } else if constexpr (std::is_same_v<T, Curve>) {
        ReadCurve(value, out);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(out.get())>;
        if (IsNull(value)) {
            out = nullptr;
            return;
        }
        std::string componentType;
        SceneObject* object = ReadObjectPath(value, componentType);
        if constexpr (std::is_same_v<Target, SceneObject>) {
            if (!componentType.empty()) Fail("a scene object reference takes no component type");
            out = object;
        } else {
            // Null here means that no type was written; the loop below then takes the object's
            // first component that casts to Target. When a type was written, the loop finds
            // nothing and a failed cast ends in the error.
            Component* c = FindComponentOn(*object, componentType);
            Target* typed = dynamic_cast<Target*>(c);
            if (!typed) {
                for (const auto& candidate : object->components())
                    if (componentType.empty() && (typed = dynamic_cast<Target*>(candidate.get()))) break;
            }
            if (!typed) Fail("no component of the referenced type on \"" + TextOf(value) + "\"");
            out = typed;
        }
    } else if constexpr (detail::IsShared<T>::value) {
        using Target = typename T::element_type;
        if (IsNull(value)) {
            out = nullptr;
        } else if constexpr (std::is_base_of_v<Template, Target>) {
            out = ReadTemplate(value);
        } else {
            static_assert(std::is_base_of_v<DataAsset, Target>,
                          "shared fields hold data assets or templates");
            std::shared_ptr<DataAsset> asset = ReadAsset(value);
            // The cast gives null when the asset is of another type, which is reported instead of
            // leaving the field silently empty.
            out = std::dynamic_pointer_cast<Target>(asset);
            if (!out) Fail("the asset " + Dump(value) + " is not of the field's type");
        }
    } else if constexpr (detail::IsVector<T>::value) {
        ExpectKind(value, IsArray(value), "a list");
        // Clearing first makes resize create fresh elements, so members missing from the JSON get
        // defaults rather than values from the old list.
        out.clear();
        out.resize(Size(value));
        for (std::size_t i = 0; i < out.size(); ++i) {
            FieldScope scope(*this, "[" + std::to_string(i) + "]");
            Read(At(value, i), out[i]);
        }
    } else if constexpr (detail::IsStringMap<T>::value) {
        ExpectKind(value, IsObject(value), "an object of named values");
        // The loaded map replaces the old one; entries are not merged.
        out.clear();
        ForEachMember(value, [&](const std::string& key, const nlohmann::json& member) {
            FieldScope scope(*this, key);
            Read(member, out[key]);
        });
    } else if constexpr (detail::IsArray<T>::value) {
        // A fixed array needs exactly its own length. Its elements are not reset first, so nested
        // members missing from the JSON keep their values.
        ExpectKind(value, IsArray(value) && Size(value) == out.size(),
                   ("a list of " + std::to_string(out.size())).c_str());
        for (std::size_t i = 0; i < out.size(); ++i) {
            FieldScope scope(*this, "[" + std::to_string(i) + "]");
            Read(At(value, i), out[i]);
        }
    } else if constexpr (detail::IsBoundEvent<T>::value) {
        out.ReadCalls(*this, value);
    } else if constexpr (Describable<T>) {
        ExpectKind(value, IsObject(value), "an object");
        // The nested loader has its own object and its own record of taken keys, so equal names at
        // different levels do not mix. It inherits the path so that errors still name the whole
        // route.
        Fields inner = Loader(value, context_, refs_);
        inner.fieldPath_ = fieldPath_;
        out.Describe(inner);
        // Only after Describe has taken its fields can the leftover keys be called unknown.
        inner.RejectUnknownKeys();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be described");
    }
}

// Applies the rule according to type: a range to numbers, vector components and list elements, and
// required to references, texts and lists. Types without a branch, such as bool and enums, pass
// unchecked.
template <class T>
void Fields::Check(const T& value, const FieldRule& rule) const {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (rule.HasRange()) CheckNumber(static_cast<double>(value), rule);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        if (rule.HasRange())
            for (int i = 0; i < T::length(); ++i) CheckNumber(static_cast<double>(value[i]), rule);
    } else if constexpr (detail::IsRef<T>::value || detail::IsShared<T>::value) {
        // LoadField has already dealt with a missing key; this catches one that is present but
        // null.
        if (rule.required && !value) Fail("required, and null");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (rule.required && value.empty()) Fail("required, and empty");
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        if (rule.required && value.empty()) Fail("required, and an empty list");
        if (rule.HasRange())
            for (const auto& element : value) Check(element, FieldRule{false, rule.min, rule.max});
    }
}

}  // namespace engine
