/*
 * Reads, writes and remaps the calls authored in JSON, and keeps the registry of methods they may
 * name. ReadBoundCalls resolves each target, finds the method through BoundMethods::Find and reads
 * the argument as the type that method declares; WriteBoundCalls does the reverse. Calls hold raw
 * pointers to registry entries, so those entries must keep their addresses.
 */
#include "platform/bound_event.h"

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"

namespace engine {
namespace {

const char* ArgumentKind(const BoundArgument& argument) {
    // The cases follow the order of the types in BoundArgument, so a change to that order must be
    // made here too. Index 0, no argument, is not expected: the caller asks only about methods
    // that take one.
    switch (argument.index()) {
        case 1:
            return "true or false";
        case 2:
            return "a whole number";
        case 3:
            return "a number";
        default:
            return "a text";
    }
}

std::string DescribeTarget(const Object& target) {
    if (auto* object = dynamic_cast<const SceneObject*>(&target))
        return "the object \"" + object->Path() + "\"";
    // The reference form of dynamic_cast throws std::bad_cast if the target is not a component
    // either.
    const auto& component = dynamic_cast<const Component&>(target);
    return TypeRegistry::Instance().NameOf(component) + " on \"" + component.gameObject().Path() + "\"";
}

}  // namespace

std::vector<std::unique_ptr<BoundMethod>>& BoundMethods::Methods() {
    // Built on first use, so a registration made at any point finds SetActive already in place.
    // Each method is allocated on its own, so growth of the vector does not move it.
    static std::vector<std::unique_ptr<BoundMethod>> methods = [] {
        std::vector<std::unique_ptr<BoundMethod>> builtIn;
        builtIn.push_back(std::make_unique<BoundMethod>(Make<SceneObject, bool>(
            "SetActive", [](SceneObject& o, const BoundArgument& a) { o.SetActive(std::get<bool>(a)); })));
        return builtIn;
    }();
    return methods;
}

void BoundMethods::Add(BoundMethod method) {
    // The key is type plus name. Calls already read keep their stored argument, so a replacement
    // must take the same argument type, or std::get throws when they are invoked.
    for (auto& existing : Methods()) {
        // Replaced in place: calls already read keep pointing at a live method.
        if (existing->type == method.type && existing->name == method.name) {
            *existing = std::move(method);
            return;
        }
    }
    Methods().push_back(std::make_unique<BoundMethod>(std::move(method)));
}

const BoundMethod* BoundMethods::Find(const Object& target, std::string_view name) {
    // The first match in registration order wins: if a base and a derived type both offer the
    // name, the one registered earlier is used.
    for (const auto& method : Methods())
        if (method->name == name && method->accepts(target)) return method.get();
    return nullptr;
}

void RemapBoundCalls(BoundCalls& calls, const RemapTable& remap) {
    if (!calls) return;
    // The shared list is const and other events may hold it, so a copy is changed and put in its
    // place; those events keep their targets.
    std::vector<BoundCall> remapped = *calls;
    for (BoundCall& call : remapped)
        if (auto it = remap.find(call.target.get()); it != remap.end()) call.target = it->second;
    calls = std::make_shared<const std::vector<BoundCall>>(std::move(remapped));
}

std::vector<BoundCall> Fields::ReadBoundCalls(const nlohmann::json& v) {
    ExpectKind(v, v.is_array(), "a list of calls [{\"target\": \"path:Type\", \"method\": \"Name\"}]");
    std::vector<BoundCall> calls;
    for (std::size_t i = 0; i < v.size(); ++i) {
        FieldScope scope(*this, "[" + std::to_string(i) + "]");
        const nlohmann::json& authored = v[i];
        ExpectKind(authored, authored.is_object(),
                   "a call {\"target\": \"path:Type\", \"method\": \"Name\"}");
        for (auto it = authored.begin(); it != authored.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
                Fail("unknown field '" + it.key() + "'");
        auto target = authored.find("target");
        auto method = authored.find("method");
        // Fail must not return here: both iterators are dereferenced below without another check.
        if (target == authored.end()) Fail("a call needs a \"target\"");
        if (method == authored.end()) Fail("a call needs a \"method\"");

        BoundCall call;
        {
            FieldScope inTarget(*this, "target");
            std::string componentType;
            SceneObject* object = ReadObjectPath(*target, componentType);
            if (componentType.empty())
                call.target = object;
            else
                call.target = FindComponentOn(*object, componentType);
        }
        {
            FieldScope inMethod(*this, "method");
            std::string name;
            ReadString(*method, name);
            call.method = BoundMethods::Find(*call.target, name);
            if (!call.method) Fail("no method \"" + name + "\" on " + DescribeTarget(*call.target));
        }
        // Copying the method's default selects the type held in the variant, and the visit then
        // reads the JSON into that type. For SetActive it is bool, so the method has to be found
        // before the argument can be read.
        call.argument = call.method->argument;
        auto argument = authored.find("argument");
        FieldScope inArgument(*this, "argument");
        std::visit(
            [&](auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                    if (argument != authored.end()) Fail("\"" + call.method->name + "\" takes no argument");
                } else {
                    if (argument == authored.end())
                        Fail("\"" + call.method->name +
                             "\" takes an argument: " + ArgumentKind(call.argument));
                    Read(*argument, value);
                }
            },
            call.argument);
        calls.push_back(std::move(call));
    }
    return calls;
}

void Fields::WriteBoundCalls(const std::vector<BoundCall>& calls, nlohmann::json& out) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The scope uses the position in calls, while skipped calls leave no gap in the output:
        // with the second of three gone, two entries are written.
        FieldScope scope(*this, "[" + std::to_string(i) + "]");
        const BoundCall& call = calls[i];
        // A call whose target has gone is skipped when invoked, and so it is when written.
        if (!call.target || !call.method) continue;
        nlohmann::json written = nlohmann::json::object();
        if (auto* object = dynamic_cast<const SceneObject*>(call.target.get()))
            WriteObjectPath(*object, written["target"]);
        else
            WriteComponentPath(dynamic_cast<const Component&>(*call.target), written["target"]);
        written["method"] = call.method->name;
        std::visit(
            [&](const auto& value) {
                // A method without an argument gets no "argument" key, because ReadBoundCalls
                // refuses one there.
                if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                    Write(value, written["argument"]);
            },
            call.argument);
        list.push_back(std::move(written));
    }
    out = std::move(list);
}

}  // namespace engine
