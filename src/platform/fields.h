#pragma once
// Reflection of authored fields. A component or data asset describes its fields once:
//
//     void Spawner::Describe(Fields& f) {
//         f("ballTemplate", ballTemplate);
//         f("verticalShiftDuration", verticalShiftDuration);
//     }
//
// and that description serves loading from JSON (with errors that name the file, the object,
// the component and the field), writing back to JSON in the form the loader reads, cloning a
// template with references inside it remapped, and anything that wants to list fields.
//
// In a template, a component's JSON object names its class with "type" (and may set "enabled"),
// so a component field that is itself called `type` is authored under another key, for example
// f("imageType", type).
//
// Field types understood: bool, integers, floats, enums (as numbers, or names where EnumNames
// is specialised), std::string, Vec2/Vec3/Vec4/Vec2i, Quat (Euler degrees or x,y,z,w), ColorRGBA
// (array or "#rrggbb[aa]"), Curve, std::map<std::string, T> (a JSON object), Ref<SceneObject> and
// Ref<component> (a path inside the same tree), std::shared_ptr<data asset> and
// std::shared_ptr<Template> (a path below the assets root, or an inline asset object),
// BoundEvent (a list of calls, see bound_event.h), std::vector and std::array of those, and
// structs that have a Describe(Fields&) member of their own.
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Only the declarations of the JSON library: the many files that describe fields never parse
// JSON themselves, so they read values through the out-of-line helpers below and leave the
// library's full header to the few files that load.
#include <nlohmann/json_fwd.hpp>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace engine {

class Object;
class SceneObject;
class Component;
class DataAsset;
class Template;
struct BoundCall;
template <class... Args>
class BoundEvent;

// A load that failed, with its context in the message.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Enum names for authoring; specialise for enums that designers write by name, with the names
// in the order of the values 0, 1, 2...:
//     template <> struct EnumNames<Axis> { static constexpr std::array names{"X", "Y", "Z"}; };
template <class E>
struct EnumNames {
    static constexpr std::array<const char*, 0> names{};
};
template <>
struct EnumNames<Axis> {
    static constexpr std::array names{"X", "Y", "Z"};
};

// Resolves the in-tree path of a reference while a tree or scene is loaded.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual SceneObject* FindObject(std::string_view path) const = 0;
};

// The other way round, while fields are written: the path a resolver of the same tree finds
// `object` by, or empty when the object cannot be reached from the tree.
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    virtual std::string PathOf(const SceneObject& object) const = 0;
};

using RemapTable = std::unordered_map<const Object*, Object*>;

class Fields;

// What a described field must hold, written where the field is described:
//     f("ballTemplate", ballTemplate, kRequired);      // the component cannot work without it
//     f("fieldOfView", fieldOfView, InRange(1, 179));  // a number, or each of a vector's numbers
// A load refuses a required field that is missing, null or an empty text, and a number outside
// its range, naming the file, the object and the field.
struct FieldRule {
    bool required = false;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();

    constexpr FieldRule Required() const { return {true, min, max}; }
    constexpr bool HasRange() const {
        return min != -std::numeric_limits<double>::infinity() ||
               max != std::numeric_limits<double>::infinity();
    }
};
inline constexpr FieldRule kRequired{true};
constexpr FieldRule InRange(double min, double max) {
    return {false, min, max};
}

template <class T>
concept Describable = requires(T& t, Fields& f) {
    t.Describe(f);
};

class Fields {
public:
    enum class Mode {
        Load,    // read from JSON
        Gather,  // record each field's address (the source side of a clone)
        Clone,   // assign each field from the gathered source, then remap references
        Remap,   // remap references in place
        Names,   // record the field names
        Write,   // write each field to JSON, as Load reads it
    };

    // Where a load is, for error messages.
    struct Context {
        std::string file;
        std::string object;     // path of the scene object, when loading one
        std::string component;  // type name of the component or asset
    };

    // The loader reads `object` in place: it must outlive the Fields.
    static Fields Loader(const nlohmann::json& object, const Context& context, const ReferenceResolver* refs);
    static Fields Loader(nlohmann::json&&, const Context&, const ReferenceResolver*) = delete;
    static Fields Gatherer();
    static Fields Cloner(const std::vector<void*>& source, const RemapTable& remap);
    static Fields Remapper(const RemapTable& remap);
    static Fields NameLister();
    // Writes the described fields into the JSON object `out`, naming references with `refs`.
    static Fields Writer(nlohmann::json& out, const ReferenceNamer* refs, const Context& context = {});

    Mode mode() const { return mode_; }
    const std::vector<void*>& gathered() const { return gathered_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& requiredNames() const { return requiredNames_; }

    // Each mode's step lives with that mode: loading in fields_read.h, writing in fields_write.h,
    // gathering, cloning and remapping in fields_clone.h.
    template <class T>
    Fields& operator()(const char* name, T& field, const FieldRule& rule = {}) {
        switch (mode_) {
            case Mode::Load:
                LoadField(name, field, rule);
                break;
            case Mode::Gather:
                gathered_.push_back(&field);
                break;
            case Mode::Clone:
                CloneField(field);
                break;
            case Mode::Remap:
                RemapValue(field);
                break;
            case Mode::Names:
                ListName(name, rule);
                break;
            case Mode::Write:
                WriteField(name, field);
                break;
        }
        return *this;
    }

    // After a load: fail on keys that no field took (a typo in authored data is an error).
    // `allowed` names keys that belong to the loader itself ("type", "enabled"...).
    void RejectUnknownKeys(std::initializer_list<std::string_view> allowed = {}) const;

    // A load error at the current field.
    [[noreturn]] void Fail(const std::string& message) const;

    // Reads one value with the same rules as a field (used by loaders for their own keys).
    template <class T>
    void Read(const nlohmann::json& value, T& out);
    // Writes one value into `out` in the form Read takes back.
    template <class T>
    void Write(const T& value, nlohmann::json& out);

private:
    template <class... Args>
    friend class BoundEvent;

    explicit Fields(Mode mode) : mode_(mode) {}

    struct FieldScope {
        FieldScope(Fields& f, std::string_view part) : fields(f), size(f.fieldPath_.size()) {
            if (!f.fieldPath_.empty() && part.front() != '[') f.fieldPath_ += '.';
            f.fieldPath_ += part;
        }
        ~FieldScope() { fields.fieldPath_.resize(size); }
        Fields& fields;
        std::size_t size;
    };

    template <class T>
    void LoadField(const char* name, T& field, const FieldRule& rule);
    template <class T>
    void WriteField(const char* name, const T& field);
    template <class T>
    void CloneField(T& field);
    void ListName(const char* name, const FieldRule& rule);

    const nlohmann::json* Take(const char* name);
    void ExpectKind(const nlohmann::json& value, bool ok, const char* what) const {
        if (!ok) Fail(std::string("expected ") + what + ", found " + Dump(value));
    }

    // What the readers ask of a JSON value, in fields_read.cpp.
    static bool IsNull(const nlohmann::json& v);
    static bool IsString(const nlohmann::json& v);
    static bool IsArray(const nlohmann::json& v);
    static bool IsObject(const nlohmann::json& v);
    static std::size_t Size(const nlohmann::json& v);
    static const nlohmann::json& At(const nlohmann::json& array, std::size_t i);
    static std::string Dump(const nlohmann::json& v);
    static std::string TextOf(const nlohmann::json& v);  // a string's text, else its dump
    // Calls `visit` with each key and value of an object, in the object's order.
    static void ForEachMember(const nlohmann::json& object,
                              const std::function<void(const std::string&, const nlohmann::json&)>& visit);

    // Non-template readers, in fields_read.cpp.
    void ReadBool(const nlohmann::json& v, bool& out) const;
    void ReadInt(const nlohmann::json& v, long long& out, long long min, long long max) const;
    void ReadFloat(const nlohmann::json& v, double& out) const;
    // A number that fits a float (1e39 does not: the conversion would be undefined).
    float ReadSingle(const nlohmann::json& v) const;
    void ReadString(const nlohmann::json& v, std::string& out) const;
    void ReadFloats(const nlohmann::json& v, float* out, int count, const char* what) const;
    void ReadInts(const nlohmann::json& v, int* out, int count, const char* what) const;
    void ReadQuat(const nlohmann::json& v, Quat& out) const;
    void ReadColor(const nlohmann::json& v, ColorRGBA& out) const;
    void ReadCurve(const nlohmann::json& v, Curve& out) const;
    SceneObject* ReadObjectPath(const nlohmann::json& v, std::string& componentType) const;
    Component* FindComponentOn(SceneObject& object, const std::string& typeName) const;
    std::shared_ptr<DataAsset> ReadAsset(const nlohmann::json& v) const;
    std::shared_ptr<Template> ReadTemplate(const nlohmann::json& v) const;
    long long ReadEnumName(const nlohmann::json& v, const char* const* names, std::size_t count) const;
    // What the writers put into a JSON value, in fields_write.cpp.
    static void SetNull(nlohmann::json& out);
    static void SetBool(nlohmann::json& out, bool v);
    static void SetInt(nlohmann::json& out, long long v);
    static void SetUnsigned(nlohmann::json& out, unsigned long long v);
    static void SetFloat(nlohmann::json& out, double v);
    static void SetString(nlohmann::json& out, const std::string& v);
    static void SetFloats(nlohmann::json& out, const float* v, int count);
    static void SetInts(nlohmann::json& out, const int* v, int count);
    static void SetArray(nlohmann::json& out);
    static void SetObject(nlohmann::json& out);
    static nlohmann::json& Append(nlohmann::json& list);  // a new null element at the end
    static nlohmann::json& Member(nlohmann::json& object, const std::string& key);

    // Non-template writers, in fields_write.cpp.
    void WriteCurve(const Curve& curve, nlohmann::json& out) const;
    void WriteObjectPath(const SceneObject& object, nlohmann::json& out) const;
    void WriteComponentPath(const Component& component, nlohmann::json& out) const;
    void WriteAsset(const DataAsset& asset, nlohmann::json& out) const;
    void WriteTemplate(const Template& original, nlohmann::json& out) const;
    // In bound_event.cpp.
    std::vector<BoundCall> ReadBoundCalls(const nlohmann::json& v);
    void WriteBoundCalls(const std::vector<BoundCall>& calls, nlohmann::json& out);

    template <class T>
    void RemapValue(T& value) const;
    // A loaded field against its rule.
    template <class T>
    void Check(const T& value, const FieldRule& rule) const;
    void CheckNumber(double value, const FieldRule& rule) const;

    Mode mode_;
    // Load
    const nlohmann::json* object_ = nullptr;
    Context context_;
    const ReferenceResolver* refs_ = nullptr;
    std::vector<std::string> taken_;
    std::string fieldPath_;
    // Gather / Clone / Remap
    std::vector<void*> gathered_;
    const std::vector<void*>* source_ = nullptr;
    std::size_t cursor_ = 0;
    const RemapTable* remap_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::string> requiredNames_;
    // Write
    nlohmann::json* out_ = nullptr;
    const ReferenceNamer* namer_ = nullptr;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsBoundEvent : std::false_type {};
template <class... Args>
struct IsBoundEvent<BoundEvent<Args...>> : std::true_type {};
}  // namespace detail

}  // namespace engine

// The modes' templates. Each needs the class above and nothing of the others, so a new field type
// is one branch in Fields::Read and one in Fields::Write.
#include "platform/fields_clone.h"
#include "platform/fields_read.h"
#include "platform/fields_write.h"
