#pragma once
// The player's preference store: integer values by key, kept for the whole process and mirrored
// to `<directory>/prefs.json`. Every change is written at once and atomically, so a crash never
// costs the level index and never leaves a broken file. A corrupt file is reported, moved aside to
// `prefs.json.corrupt` for recovery by hand, and the store starts empty.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Prefs {
public:
    // Reads the store from `directory` (created when first written). Without a call, or with an
    // empty directory, the store lives in $XDG_DATA_HOME/mergeshot, else in ~/.local/share/mergeshot.
    static void Open(const std::string& directory);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    // Every stored key with its value, in key order.
    static std::vector<std::pair<std::string, int>> All();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store now. False (and one error line) when the file cannot be written; the values
    // in memory stay as they are, and the next change tries again.
    static bool Save();

    static const std::string& FilePath();

    // Called after every successful write. A host whose files live in memory until it copies them
    // somewhere lasting (a web page's storage) copies them from here.
    static void SetAfterWrite(void (*hook)());
};

}  // namespace engine
