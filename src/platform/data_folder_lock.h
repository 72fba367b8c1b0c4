#pragma once
// One running game owns its data folder: it holds a lock on `<folder>/prefs.lock` for as long as
// it runs, and a second game on the same folder learns that it is not the owner. The lock is the
// kernel's (flock), so it goes with the process however the process ends: a crashed game leaves
// nothing to clear by hand.
//
// A web page's storage belongs to its page alone, so there the folder is always owned.
#include <string>

namespace engine {

class DataFolderLock {
public:
    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock() { Release(); }

    // Takes the lock of `folder`, creating the folder and the lock file when needed; releases
    // what was held before. False only when another process holds it. A folder where no lock
    // file can be made is owned: no game can write there either.
    bool Take(const std::string& folder);
    void Release();

    static constexpr const char* kFileName = "prefs.lock";

private:
#ifndef __EMSCRIPTEN__
    int fd_ = -1;
#endif
};

}  // namespace engine
