/*
 * Builds the JSON side of writing: Writer prepares an object to fill, the Set functions store
 * plain values, and the Write functions handle curves, references, assets and templates.
 * References and templates are stored as paths, never as contents, while an asset without a path
 * is written out in full. A reference that cannot be named fails instead of being left out.
 */
#include "platform/fields.h"

#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace engine {

// Keeps the members of an existing object and replaces any other value with an empty one. out must
// outlive the Fields, which stores its address.
Fields Fields::Writer(nlohmann::json& out, const ReferenceNamer* refs, const Context& context) {
    Fields f(Mode::Write);
    if (!out.is_object()) out = nlohmann::json::object();
    f.out_ = &out;
    f.namer_ = refs;
    f.context_ = context;
    return f;
}

void Fields::SetNull(nlohmann::json& out) {
    out = nullptr;
}

void Fields::SetBool(nlohmann::json& out, bool v) {
    out = v;
}

void Fields::SetInt(nlohmann::json& out, long long v) {
    out = v;
}

void Fields::SetUnsigned(nlohmann::json& out, unsigned long long v) {
    out = v;
}

void Fields::SetFloat(nlohmann::json& out, double v) {
    out = v;
}

void Fields::SetString(nlohmann::json& out, const std::string& v) {
    out = v;
}

// Floats widen to double without loss, so narrowing them again in ReadSingle gives back the same
// values.
void Fields::SetFloats(nlohmann::json& out, const float* v, int count) {
    out = nlohmann::json::array();
    for (int i = 0; i < count; ++i) out.push_back(v[i]);
}

void Fields::SetInts(nlohmann::json& out, const int* v, int count) {
    out = nlohmann::json::array();
    for (int i = 0; i < count; ++i) out.push_back(v[i]);
}

void Fields::SetArray(nlohmann::json& out) {
    out = nlohmann::json::array();
}

// Unlike SetArray, this keeps members that are already there.
void Fields::SetObject(nlohmann::json& out) {
    if (!out.is_object()) out = nlohmann::json::object();
}

// Adds a null placeholder for the caller to fill. The reference holds only until the next append
// to the same list, which may move the elements, so finish one before adding another.
nlohmann::json& Fields::Append(nlohmann::json& list) {
    list.push_back(nullptr);
    return list.back();
}

// Creates the member as null when it is missing; an existing one is returned to be overwritten.
nlohmann::json& Fields::Member(nlohmann::json& object, const std::string& key) {
    return object[key];
}

void Fields::WriteCurve(const Curve& curve, nlohmann::json& out) const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : curve.keys()) {
        switch (key.mode) {
            // Smooth and linear keys drop their slopes; only explicit keys store both, which is
            // what makes ReadCurve mark them explicit again.
            case TangentMode::Smooth:
                keys.push_back({key.time, key.value});
                break;
            case TangentMode::Linear:
                keys.push_back({{"time", key.time}, {"value", key.value}, {"tangents", "linear"}});
                break;
            case TangentMode::Explicit:
                keys.push_back({{"time", key.time},
                                {"value", key.value},
                                {"in", key.inTangent},
                                {"out", key.outTangent}});
                break;
        }
    }
    out = std::move(keys);
}

void Fields::WriteObjectPath(const SceneObject& object, nlohmann::json& out) const {
    std::string path = namer_ ? namer_->PathOf(object) : "";
    // Outside the tree, or behind an earlier sibling of the same name.
    if (path.empty()) Fail("no path inside the tree being written leads to \"" + object.Path() + "\"");
    out = path;
}

// Produces "path:Type", the form that ReadObjectPath splits at the last colon. It fails as
// WriteObjectPath does when the object has no path.
void Fields::WriteComponentPath(const Component& component, nlohmann::json& out) const {
    nlohmann::json path;
    WriteObjectPath(component.gameObject(), path);
    out = path.get<std::string>() + ":" + TypeRegistry::Instance().NameOf(component);
}

void Fields::WriteAsset(const DataAsset& asset, nlohmann::json& out) const {
    if (!asset.path().empty()) {
        out = asset.path();
        return;
    }
    // An asset made in place is written in place, the way it may be authored inline.
    out = {{"type", TypeRegistry::Instance().NameOf(asset)}};
    // Writer finds out already an object and so keeps the "type" entry. It gets no namer, so a
    // scene object reference inside an inline asset fails in WriteObjectPath.
    Fields inner = Writer(out, nullptr, context_);
    inner.fieldPath_ = fieldPath_;
    const_cast<DataAsset&>(asset).Describe(inner);
}

void Fields::WriteTemplate(const Template& original, nlohmann::json& out) const {
    // Only the path can be stored, so a template without one is refused rather than written as an
    // empty text.
    if (original.path().empty()) Fail("a template made in code has no path to write");
    out = original.path();
}

}  // namespace engine
