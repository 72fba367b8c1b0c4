#pragma once
// The player's preference store: integer values by key, kept for the whole process and mirrored
// to `<directory>/prefs.json`. A change lives in memory until the game flushes the store at a
// moment that matters (a level won or lost, a switch flipped, a change of screen, a level loaded,
// the window sent to the background, exit): a level's coins cost no write each, and a kill loses
// at most what changed since the last of those moments. Every write is atomic, so a crash never
// leaves a broken file. A corrupt file is reported, moved aside to
// `prefs.json.corrupt` (time-stamped when an earlier one is there) for recovery by hand, and the
// store starts empty; a file with some unreadable keys keeps the others, and a copy goes aside.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Prefs {
public:
    // Reads the store from `directory`. Without a call, or with an empty directory, the store
    // lives in $XDG_DATA_HOME/mergeshot, else in ~/.local/share/mergeshot. The process owns the
    // directory from here on (see data_folder_lock.h); when another running game owns it, this one
    // says so once, keeps its values in memory and writes nothing.
    static void Open(const std::string& directory);
    // A store that lives in memory only, for runs that must leave nothing on disk (rating a level).
    static void OpenInMemory();

    static int GetInt(const std::string& key, int defaultValue = 0);
    // The changes below stay in memory until the next Flush() or Save().
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    // Every stored key with its value, in key order.
    static std::vector<std::pair<std::string, int>> All();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store now. False (and one error line) when the file cannot be written, false and
    // nothing written when another game owns the directory; the values in memory stay as they are,
    // and the next flush tries again.
    static bool Save();
    // Writes the store only if the file lags behind memory (something changed since the last
    // write, or a write failed); true when the file then holds every value. What the game calls at
    // the moments that matter: a file that is up to date is not written (and synced) again.
    static bool Flush();
    // True while memory holds something the file lacks.
    static bool Pending();

    static const std::string& FilePath();

    // Called after every successful write. A host whose files live in memory until it copies them
    // somewhere lasting (a web page's storage) copies them from here.
    static void SetAfterWrite(void (*hook)());
};

}  // namespace engine
