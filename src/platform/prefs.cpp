#include "platform/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Values = std::map<std::string, int, std::less<>>;

constexpr const char* kFileName = "prefs.json";

struct Store {
    bool open = false;
    std::string directory;
    std::string path;
    Values values;
    // Set while the file lags behind memory because a write failed; the next change retries.
    bool unsaved = false;
    void (*afterWrite)() = nullptr;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string DefaultDirectory() {
    // The base-directory convention says a relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "mergeshot").string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : "";
    }
    return (fs::path(home) / ".local/share/mergeshot").string();
}

Store& Opened() {
    Store& store = TheStore();
    if (!store.open) Prefs::Open(DefaultDirectory());
    return store;
}

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

std::optional<std::string> ReadWholeFile(const std::string& path, int& errorCode) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        errorCode = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    bool failed = std::ferror(file) != 0;
    errorCode = errno;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

// The values of a stored file, or nullopt with `problem` saying what is wrong with it.
std::optional<Values> ParseValues(const std::string& text, std::string& problem) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        // what() opens with the library's "[json.exception.parse_error.101] " tag, which helps nobody.
        std::string_view message = e.what();
        std::size_t tagEnd = message.find("] ");
        if (tagEnd != std::string_view::npos) message.remove_prefix(tagEnd + 2);
        problem = fmt::format("not JSON: {}", message);
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = fmt::format("the top level is a JSON {}, not an object", document.type_name());
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            problem = fmt::format(
                "\"{}\" holds {}, not an integer", key,
                value.is_primitive() ? value.dump() : fmt::format("a JSON {}", value.type_name()));
            return std::nullopt;
        }
        bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= INT_MAX
                        : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            problem = fmt::format("\"{}\" holds {}, which does not fit an int", key, value.dump());
            return std::nullopt;
        }
        values.emplace(key, value.get<int>());
    }
    return values;
}

// Keeps the player's data for recovery by hand; the store carries on empty.
void SetAside(const Store& store, const std::string& problem) {
    std::string aside = store.path + ".corrupt";
    if (std::rename(store.path.c_str(), aside.c_str()) == 0) {
        Log::Error(fmt::format("Preferences file {} is corrupt ({}); moved it to {} and starting empty",
                               store.path, problem, aside));
    } else {
        Log::Error(fmt::format(
            "Preferences file {} is corrupt ({}) and could not be moved to {} ({}); starting empty",
            store.path, problem, aside, ErrnoText(errno)));
    }
}

void Load(Store& store) {
    int errorCode = 0;
    std::optional<std::string> text = ReadWholeFile(store.path, errorCode);
    if (!text) {
        // No file yet, or no directory yet, is simply a first start.
        if (errorCode != ENOENT && errorCode != ENOTDIR)
            Log::Warning(fmt::format("Could not read preferences from {}: {}; starting empty", store.path,
                                     ErrnoText(errorCode)));
        return;
    }
    std::string problem;
    std::optional<Values> values = ParseValues(*text, problem);
    if (values)
        store.values = std::move(*values);
    else
        SetAside(store, problem);
}

std::string Serialise(const Values& values) {
    json document = json::object();
    for (const auto& [key, value] : values) document[key] = value;
    // A key that is not valid UTF-8 must not throw into the game; it is stored with replacement characters.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void Changed(Store& store, bool changed) {
    if (changed) store.unsaved = true;
    if (store.unsaved) Prefs::Save();
}

}  // namespace

void Prefs::Open(const std::string& requested) {
    std::string directory = requested.empty() ? DefaultDirectory() : requested;
    Store& store = TheStore();
    store.open = true;
    store.directory = directory;
    store.path = (fs::path(directory) / kFileName).string();
    store.values.clear();
    store.unsaved = false;
    RemoveStaleTemporaries(store.path);
    Load(store);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const Values& values = Opened().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    Store& store = Opened();
    auto [it, inserted] = store.values.try_emplace(key, value);
    bool changed = inserted || it->second != value;
    it->second = value;
    Changed(store, changed);
}

std::vector<std::pair<std::string, int>> Prefs::All() {
    const Values& values = Opened().values;
    return {values.begin(), values.end()};
}

bool Prefs::HasKey(const std::string& key) {
    return Opened().values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store& store = Opened();
    Changed(store, store.values.erase(key) > 0);
}

void Prefs::DeleteAll() {
    Store& store = Opened();
    bool changed = !store.values.empty();
    store.values.clear();
    Changed(store, changed);
}

bool Prefs::Save() {
    Store& store = Opened();
    std::string error;
    std::error_code ec;
    if (!store.directory.empty()) fs::create_directories(store.directory, ec);
    if (ec) {
        error = fmt::format("cannot create directory {}: {}", store.directory, ec.message());
    } else if (WriteFileAtomically(store.path, Serialise(store.values), &error)) {
        store.unsaved = false;
        if (store.afterWrite) store.afterWrite();
        return true;
    }
    store.unsaved = true;
    Log::Error(fmt::format("Could not save preferences to {}: {}", store.path, error));
    return false;
}

const std::string& Prefs::FilePath() {
    return Opened().path;
}

void Prefs::SetAfterWrite(void (*hook)()) {
    TheStore().afterWrite = hook;
}

}  // namespace engine
