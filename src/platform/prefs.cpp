#include "platform/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/bounded_json.h"
#include "platform/data_folder_lock.h"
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
    // Set while the file lags behind memory: a change not flushed yet, or a write that failed.
    bool unsaved = false;
    bool inMemory = false;  // a run that must leave no trace: nothing is read or written
    void (*afterWrite)() = nullptr;
    // Held while this process owns the folder; a game that does not plays on without saving.
    DataFolderLock lock;
    bool owner = true;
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

// Saved progress is a handful of integers; anything near this size is not ours.
constexpr std::size_t kMostPrefsBytes = std::size_t{1} << 20;

// The values of a stored file. A file that is not a JSON object gives nullopt with `problem`; an
// object keeps every key that reads as an int, and `dropped` says what was wrong with the others.
std::optional<Values> ParseValues(const std::string& text, std::string& problem,
                                  std::vector<std::string>& dropped) {
    std::optional<json> document = ParseBoundedJson(text, problem);
    if (!document) {
        problem = "not JSON: " + problem;
        return std::nullopt;
    }
    if (!document->is_object()) {
        problem = fmt::format("the top level is a JSON {}, not an object", document->type_name());
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : document->items()) {
        if (!value.is_number_integer()) {
            dropped.push_back(fmt::format(
                "\"{}\" holds {}, not an integer", key,
                value.is_primitive() ? Excerpt(value) : fmt::format("a JSON {}", value.type_name())));
            continue;
        }
        bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= INT_MAX
                        : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            dropped.push_back(fmt::format("\"{}\" holds {}, which does not fit an int", key, Excerpt(value)));
            continue;
        }
        values.emplace(key, value.get<int>());
    }
    return values;
}

bool ExistsAtAll(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Where a file set aside goes: prefs.json.corrupt, or, when an earlier one is already there and
// may be the only copy of older progress, a name with the time of day appended.
std::string FreeAsidePath(const std::string& path) {
    std::string aside = path + ".corrupt";
    if (!ExistsAtAll(aside)) return aside;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string stamped = aside + "-" + stamp;
    std::string candidate = stamped;
    for (int n = 2; ExistsAtAll(candidate); ++n) candidate = stamped + "-" + std::to_string(n);
    return candidate;
}

// Keeps the player's data for recovery by hand; the store carries on empty.
void SetAside(const Store& store, const std::string& problem) {
    std::string aside = FreeAsidePath(store.path);
    if (std::rename(store.path.c_str(), aside.c_str()) == 0) {
        Log::Error(fmt::format("Preferences file {} is corrupt ({}); moved it to {} and starting empty",
                               store.path, problem, aside));
    } else {
        Log::Error(fmt::format(
            "Preferences file {} is corrupt ({}) and could not be moved to {} ({}); starting empty",
            store.path, problem, aside, ErrnoText(errno)));
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// Some keys were unreadable: the readable ones stay, the whole original is copied aside, and the
// file is rewritten without the others so that the report comes once, not at every start.
void DropUnreadableKeys(Store& store, const std::string& original, const std::vector<std::string>& dropped) {
    std::string aside = FreeAsidePath(store.path);
    std::string error;
    if (WriteFileAtomically(aside, original, &error)) {
        Log::Error(
            fmt::format("Preferences file {}: dropped what is not an integer ({}); kept the other "
                        "values, and the original file as {}",
                        store.path, Joined(dropped), aside));
        store.unsaved = true;
        Prefs::Save();
    } else {
        // Without a copy of the original, the file stays as it is until the next change.
        Log::Error(
            fmt::format("Preferences file {}: ignoring what is not an integer ({}); could not keep a "
                        "copy of the file: {}",
                        store.path, Joined(dropped), error));
    }
}

void Load(Store& store) {
    FileRead read = ReadRegularFile(store.path, kMostPrefsBytes);
    if (!read.text) {
        if (read.errorCode == 0) return SetAside(store, read.problem);  // there, but no file of ours
        // No file yet, or no directory yet, is simply a first start.
        if (read.errorCode != ENOENT && read.errorCode != ENOTDIR)
            Log::Warning(fmt::format("Could not read preferences from {}: {}; starting empty", store.path,
                                     read.problem));
        return;
    }
    std::string problem;
    std::vector<std::string> dropped;
    std::optional<Values> values = ParseValues(*read.text, problem, dropped);
    if (!values) return SetAside(store, problem);
    store.values = std::move(*values);
    if (!dropped.empty()) DropUnreadableKeys(store, *read.text, dropped);
}

std::string Serialise(const Values& values) {
    json document = json::object();
    for (const auto& [key, value] : values) document[key] = value;
    // A key that is not valid UTF-8 must not throw into the game; it is stored with replacement characters.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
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
    store.inMemory = false;
    store.owner = store.lock.Take(directory);
    // A temporary is stale only when no running game can still be writing it.
    if (store.owner)
        RemoveStaleTemporaries(store.path);
    else
        Log::Warning(
            fmt::format("Another game is running on the data folder {}: this one plays without "
                        "saving its progress",
                        directory));
    Load(store);
}

void Prefs::OpenInMemory() {
    Store& store = TheStore();
    store.open = true;
    store.inMemory = true;
    store.directory.clear();
    store.path.clear();
    store.values.clear();
    store.unsaved = false;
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
    if (changed) store.unsaved = true;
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
    if (store.values.erase(key) > 0) store.unsaved = true;
}

void Prefs::DeleteAll() {
    Store& store = Opened();
    bool changed = !store.values.empty();
    store.values.clear();
    if (changed) store.unsaved = true;
}

bool Prefs::Save() {
    Store& store = Opened();
    if (store.inMemory) return store.unsaved = false, true;
    if (!store.owner) return false;  // the running owner keeps the saved progress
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

// A store never opened holds nothing the file lacks: flushing it reads nothing either.
bool Prefs::Flush() {
    const Store& store = TheStore();
    return !store.open || !store.unsaved || Save();
}

bool Prefs::Pending() {
    const Store& store = TheStore();
    return store.open && store.unsaved;
}

const std::string& Prefs::FilePath() {
    return Opened().path;
}

void Prefs::SetAfterWrite(void (*hook)()) {
    TheStore().afterWrite = hook;
}

}  // namespace engine
