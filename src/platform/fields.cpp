/*
 * Turns the load context and current field path into the thrown error's text, and collects names
 * for listing.
 */
#include "platform/fields.h"

namespace engine {

Fields Fields::NameLister() {
    return Fields(Mode::Names);
}

void Fields::Fail(const std::string& message) const {
    // Empty parts are skipped: file a.json, component Spawner and field size give "a.json:
    // Spawner: field 'size': message".
    std::string text = context_.file.empty() ? "<data>" : context_.file;
    if (!context_.object.empty()) text += ": object '" + context_.object + "'";
    if (!context_.component.empty()) text += ": " + context_.component;
    if (!fieldPath_.empty()) text += ": field '" + fieldPath_ + "'";
    text += ": " + message;
    throw AssetError(text);
}

void Fields::ListName(const char* name, const FieldRule& rule) {
    names_.emplace_back(name);
    if (rule.required) requiredNames_.emplace_back(name);
}

}  // namespace engine
