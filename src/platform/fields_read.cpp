/*
 * Turns parsed JSON into field values and fails with a message when a value has the wrong kind or
 * range. Loader starts a load over one JSON object; Take finds a named member and records the
 * name, and RejectUnknownKeys then reports keys that were not taken, so it has to run after the
 * fields are read. The scalar readers call ExpectKind before converting, so that a wrong kind is
 * reported with the field rather than as a JSON library error. Code after a failed check relies on
 * Fail not returning. Loader stores pointers to the object and the resolver, so both must outlive
 * the Fields.
 */
#include "platform/fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/bounded_json.h"
#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace engine {

// A null refs is accepted: the load works until a scene object reference turns up, which
// ReadObjectPath then refuses.
Fields Fields::Loader(const nlohmann::json& object, const Context& context, const ReferenceResolver* refs) {
    Fields f(Mode::Load);
    f.object_ = &object;
    f.context_ = context;
    f.refs_ = refs;
    return f;
}

// The reader templates go through this and the small helpers below instead of calling the JSON
// value's own members.
bool Fields::IsNull(const nlohmann::json& v) {
    return v.is_null();
}

bool Fields::IsString(const nlohmann::json& v) {
    return v.is_string();
}

bool Fields::IsArray(const nlohmann::json& v) {
    return v.is_array();
}

bool Fields::IsObject(const nlohmann::json& v) {
    return v.is_object();
}

std::size_t Fields::Size(const nlohmann::json& v) {
    return v.size();
}

// Uses the checked at(), which throws when i is past the end; the templates loop only up to a size
// they have already compared.
const nlohmann::json& Fields::At(const nlohmann::json& array, std::size_t i) {
    return array.at(i);
}

std::string Fields::Dump(const nlohmann::json& v) {
    return Excerpt(v);  // a value in an error message, cut short when long
}

// A text comes back bare, without the quotes and escapes that dump() would add; other values come
// back as their JSON.
std::string Fields::TextOf(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}
void Fields::ForEachMember(const nlohmann::json& object,
                           const std::function<void(const std::string&, const nlohmann::json&)>& visit) {
    for (auto it = object.begin(); it != object.end(); ++it) visit(it.key(), *it);
}

// Returns null both for a missing key and when there is no object to look in. A key holding JSON
// null still counts as found, so the field's reader decides what null means. The pointer refers
// into the loaded object and lives only as long as that does.
const nlohmann::json* Fields::Take(const char* name) {
    if (!object_ || !object_->is_object()) return nullptr;
    auto it = object_->find(name);
    if (it == object_->end()) return nullptr;
    taken_.emplace_back(name);
    return &*it;
}

// Compares the object's keys with the names Take recorded, plus the extra ones in allowed. Outside
// load mode it does nothing, so a Describe shared by several modes may call it.
void Fields::RejectUnknownKeys(std::initializer_list<std::string_view> allowed) const {
    if (mode_ != Mode::Load || !object_ || !object_->is_object()) return;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(taken_.begin(), taken_.end(), key) != taken_.end()) continue;
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        // The path goes into the message as the place of the key. The copy's own path is cleared
        // so that Fail does not report the same path again; a copy is needed because this method
        // is const.
        std::string where = fieldPath_.empty() ? "" : " in '" + fieldPath_ + "'";
        Fields copy = *this;
        copy.fieldPath_.clear();
        copy.Fail("unknown field '" + key + "'" + where);
    }
}

// Both ends are inclusive. The test asks whether the value is inside, so NaN, which fails each
// comparison, is rejected too.
void Fields::CheckNumber(double value, const FieldRule& rule) const {
    if (value >= rule.min && value <= rule.max) return;
    Fail(fmt::format("{} is outside the range {} to {}", value, rule.min, rule.max));
}

void Fields::ReadBool(const nlohmann::json& v, bool& out) const {
    ExpectKind(v, v.is_boolean(), "true or false");
    out = v.get<bool>();
}

// Accepts whole numbers in either notation: 3 and 3.0 both give 3, while 3.5 is refused as the
// wrong kind.
void Fields::ReadInt(const nlohmann::json& v, long long& out, long long min, long long max) const {
    bool integral =
        v.is_number_integer() || (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>());
    ExpectKind(v, integral, "a whole number");
    bool inRange = false;
    // Must come first, because is_number_integer() is also true for unsigned values, and one above
    // 2^63 - 1 would turn negative as a long long. For a 64-bit unsigned field, max arrives as -1
    // and the cast turns it back into 2^64 - 1.
    if (v.is_number_unsigned()) {
        inRange = v.get<unsigned long long>() <= static_cast<unsigned long long>(max);
    } else if (v.is_number_integer()) {
        inRange = v.get<long long>() >= min && v.get<long long>() <= max;
    } else {
        // Compared as doubles, where 2^63 is exact and the largest long long is not.
        double d = v.get<double>();
        // The order of the tests matters: converting a double outside the long long range is
        // undefined, so the cast runs only after both bounds have held.
        inRange =
            d >= static_cast<double>(min) && d < 9223372036854775808.0 && static_cast<long long>(d) <= max;
    }
    if (!inRange) Fail("the number " + Excerpt(v) + " is out of range");
    out = v.is_number_float() ? static_cast<long long>(v.get<double>()) : v.get<long long>();
}

void Fields::ReadFloat(const nlohmann::json& v, double& out) const {
    ExpectKind(v, v.is_number(), "a number");
    out = v.get<double>();
}

// Reads through double so that the size can be tested before narrowing; 1e39 fits a double but not
// a float.
float Fields::ReadSingle(const nlohmann::json& v) const {
    ExpectKind(v, v.is_number(), "a number");
    double d = v.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail("the number " + Excerpt(v) + " is too large");
    return static_cast<float>(d);
}

void Fields::ReadString(const nlohmann::json& v, std::string& out) const {
    ExpectKind(v, v.is_string(), "a text");
    out = v.get<std::string>();
}

// Length and element kinds are checked before anything is written, so a list of the wrong shape
// leaves out untouched. The caller must provide room for count consecutive floats.
void Fields::ReadFloats(const nlohmann::json& v, float* out, int count, const char* what) const {
    bool ok = v.is_array() && v.size() == static_cast<std::size_t>(count) &&
              std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
    ExpectKind(v, ok, what);
    for (int i = 0; i < count; ++i) out[i] = ReadSingle(v[static_cast<std::size_t>(i)]);
}

// Stricter than ReadInt on its own: 2.0 is refused here, because the elements must be stored as
// integers.
void Fields::ReadInts(const nlohmann::json& v, int* out, int count, const char* what) const {
    bool ok = v.is_array() && v.size() == static_cast<std::size_t>(count) &&
              std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number_integer(); });
    ExpectKind(v, ok, what);
    for (int i = 0; i < count; ++i) {
        long long n = 0;
        ReadInt(v[static_cast<std::size_t>(i)], n, std::numeric_limits<int>::min(),
                std::numeric_limits<int>::max());
        out[i] = static_cast<int>(n);
    }
}

void Fields::ReadQuat(const nlohmann::json& v, Quat& out) const {
    // Three numbers are Euler angles in degrees (what a designer writes); four are x, y, z, w.
    bool numbers = v.is_array() && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); });
    ExpectKind(v, numbers && (v.size() == 3 || v.size() == 4), "[x, y, z] degrees or [x, y, z, w]");
    if (v.size() == 3) {
        // ReadSingle also applies here, so an angle too large for a float fails before the
        // conversion to a rotation.
        out = EulerDegrees(Vec3(ReadSingle(v[0]), ReadSingle(v[1]), ReadSingle(v[2])));
    } else {
        // The constructor takes w first, while the JSON has it last: [0, 0, 0, 1] becomes w = 1
        // with x, y and z zero.
        Quat q(ReadSingle(v[3]), ReadSingle(v[0]), ReadSingle(v[1]), ReadSingle(v[2]));
        const float length = glm::length(q);
        // Stops here because dividing by a length near zero below would give infinities or NaN.
        if (length < 1e-6f) Fail("a rotation of length zero");
        // A rotation that is already of unit length is kept as written, so that writing it back
        // gives the same numbers; normalising it again would move its last bits.
        out = std::abs(length - 1.0f) < 1e-6f ? q : q / length;
    }
}

// Takes either hex text or three or four numbers, with alpha 1 when it is left out. Numbers are
// not clamped, so components above 1 pass through.
void Fields::ReadColor(const nlohmann::json& v, ColorRGBA& out) const {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Every digit is checked up front, since stoi throws on text that does not start with a
        // digit and quietly stops at a bad second one. The cast to unsigned char is needed because
        // isxdigit is undefined for negative values.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   std::all_of(s.begin() + 1, s.end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!hex) Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + Excerpt(v));
        // Reads two hex digits at the given offset: in "#ff8000", offset 1 gives 255 / 255 = 1,
        // offset 3 gives 128 / 255, about 0.502, and offset 5 gives 0.
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    bool numbers = v.is_array() && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); });
    ExpectKind(v, numbers && (v.size() == 3 || v.size() == 4), "a colour [r, g, b(, a)] or \"#rrggbb\"");
    out = {ReadSingle(v[0]), ReadSingle(v[1]), ReadSingle(v[2]), v.size() == 4 ? ReadSingle(v[3]) : 1.0f};
}

void Fields::ReadCurve(const nlohmann::json& v, Curve& out) const {
    // A curve is a list of keys: [time, value] pairs (smooth), or objects
    // {"time": t, "value": v, "in": slope, "out": slope} / {"time", "value", "tangents": "linear"}.
    ExpectKind(v, v.is_array(), "a list of keys");
    // Keys collect in a local list, so a bad key leaves the curve in out as it was.
    std::vector<Keyframe> keys;
    for (const auto& k : v) {
        Keyframe key;
        if (k.is_array()) {
            bool ok = k.size() == 2 && k[0].is_number() && k[1].is_number();
            ExpectKind(k, ok, "a key [time, value]");
            key.time = ReadSingle(k[0]);
            key.value = ReadSingle(k[1]);
        } else if (k.is_object()) {
            // Returns whether the member was there, leaving target at its default when an optional
            // one is missing; the slope logic below depends on that answer.
            auto number = [&](const char* name, float& target, bool required) {
                auto it = k.find(name);
                if (it == k.end()) {
                    if (required) Fail(std::string("a key without '") + name + "'");
                    return false;
                }
                target = ReadSingle(*it);
                return true;
            };
            number("time", key.time, true);
            number("value", key.value, true);
            bool in = number("in", key.inTangent, false);
            bool outSlope = number("out", key.outTangent, false);
            // One slope alone serves both sides: {"in": 2} without "out" gives 2 for both. Any
            // slope at all makes the key explicit.
            if (in || outSlope) {
                if (in && !outSlope) key.outTangent = key.inTangent;
                if (outSlope && !in) key.inTangent = key.outTangent;
                key.mode = TangentMode::Explicit;
            }
            // Read after the slopes, so a "tangents" entry overrides the explicit mode they set. A
            // value that is not text becomes an empty mode and ends in the failure below.
            if (auto it = k.find("tangents"); it != k.end()) {
                std::string mode = it->is_string() ? it->get<std::string>() : "";
                if (mode == "linear")
                    key.mode = TangentMode::Linear;
                else if (mode == "smooth")
                    key.mode = TangentMode::Smooth;
                else
                    Fail("a key's tangents are \"smooth\" or \"linear\", found " + Excerpt(*it));
            }
            for (auto it = k.begin(); it != k.end(); ++it)
                if (it.key() != "time" && it.key() != "value" && it.key() != "in" && it.key() != "out" &&
                    it.key() != "tangents")
                    Fail("unknown key field '" + it.key() + "'");
        } else {
            ExpectKind(k, false, "a key [time, value] or {\"time\", \"value\"}");
        }
        keys.push_back(key);
    }
    out = Curve(std::move(keys));
}

// Splits "path:Type" and looks up the object. With no colon, componentType keeps what the caller
// put in, so callers pass an empty string.
SceneObject* Fields::ReadObjectPath(const nlohmann::json& v, std::string& componentType) const {
    ExpectKind(v, v.is_string(), "a reference \"path/to/object\" or \"path:Type\"");
    std::string text = v.get<std::string>();
    std::string path = text;
    // Splits at the last colon: "a/b:Door" gives the path "a/b" and the type "Door".
    if (std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        path = text.substr(0, colon);
        componentType = text.substr(colon + 1);
    }
    if (!refs_) Fail("references to scene objects are not possible here");
    SceneObject* object = refs_->FindObject(path);
    if (!object) Fail("no object \"" + path + "\" for the reference \"" + text + "\"");
    return object;
}

// Null means that no type was named and the caller may choose; a named type that is absent fails
// instead. Names must match exactly, so a derived component is not found under its base's name.
Component* Fields::FindComponentOn(SceneObject& object, const std::string& typeName) const {
    if (typeName.empty()) return nullptr;
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& c : object.components())
        if (registry.NameOf(*c) == typeName) return c.get();
    Fail("no component \"" + typeName + "\" on \"" + object.Path() + "\"");
}

// An object is built in place as an inline asset; a text is loaded as a path.
std::shared_ptr<DataAsset> Fields::ReadAsset(const nlohmann::json& v) const {
    if (v.is_object()) {
        // The inline asset's errors should lead back to the field holding it, so the field path is
        // appended to the component name: component "Door" and field "sound" give "Door.sound".
        Context inner = context_;
        inner.object.clear();
        inner.component = fieldPath_.empty() ? context_.component : context_.component + "." + fieldPath_;
        return Assets::FromJson(v, inner);
    }
    ExpectKind(v, v.is_string(), "an asset path or an inline asset {\"type\": ...}");
    try {
        return Assets::Load(v.get<std::string>());
    } catch (const AssetError& e) {
        Fail(e.what());  // keep the referring file and field in front of the asset's own error
    }
}

std::shared_ptr<Template> Fields::ReadTemplate(const nlohmann::json& v) const {
    ExpectKind(v, v.is_string(), "a template path");
    // Only an AssetError is rewrapped, which puts this field's place in front of it; other
    // exceptions pass through.
    try {
        return Template::Load(v.get<std::string>());
    } catch (const AssetError& e) {
        Fail(e.what());
    }
}

// Returns the index of the matching name, which the caller casts to the enum, so names must be
// listed in value order starting at 0. The value must already be known to be text.
long long Fields::ReadEnumName(const nlohmann::json& v, const char* const* names, std::size_t count) const {
    std::string s = v.get<std::string>();
    for (std::size_t i = 0; i < count; ++i)
        if (s == names[i]) return static_cast<long long>(i);
    // Reached only without a match; lists the accepted names, separated by commas, for the
    // message.
    std::string choices;
    for (std::size_t i = 0; i < count; ++i) choices += (i ? ", " : "") + std::string(names[i]);
    Fail("\"" + s + "\" is not one of " + choices);
}

}  // namespace engine
