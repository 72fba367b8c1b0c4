#pragma once
// Replacing a file so that a crash, a kill or a power cut at any moment leaves either the old
// contents or the new ones, never a torn file: the new contents go to a temporary file next to the
// target, reach the disk, and only then are renamed over it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// New contents that are safely on disk under a temporary name; the target is not touched yet.
struct PreparedFile {
    std::string temporaryPath;
    std::string targetPath;
};

// Writes `contents` to a fresh temporary file in the directory of `path` and syncs it.
// On failure nothing is left behind and `error` (if given) says what went wrong.
std::optional<PreparedFile> PrepareTemporary(const std::string& path, std::string_view contents,
                                             std::string* error = nullptr);

// Renames the temporary over its target, then syncs the directory so the rename itself is durable.
// If the rename fails the temporary is removed and the target keeps its old contents.
bool Commit(const PreparedFile& prepared, std::string* error = nullptr);

// PrepareTemporary followed by Commit.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

// Removes temporaries of `path` that an interrupted write left behind. They never hold anything
// the target lacks that is worth keeping: the write they belong to was never reported as done.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace engine
