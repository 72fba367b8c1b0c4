/*
 * Replaces a file through a sibling temporary: the contents are written and synced under a unique
 * name, rename puts them in place, and the directory is synced last. Preparing and committing are
 * separate calls, so a caller can hold a finished temporary before touching the target. Failures
 * come back as false or an empty optional with an optional message, and errno is copied before
 * cleanup calls can overwrite it.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "platform/fd_io.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Creation and the stale sweep both build names from this, so leftovers made under another infix
// would no longer be found.
constexpr std::string_view kTemporaryInfix = ".tmp-";

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A bare name such as "a.json" has an empty parent, which cannot be opened as a directory, so it
// becomes ".".
std::string DirectoryOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool SyncDirectory(const std::string& directory, std::string* error) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, fmt::format("cannot open directory {}: {}", directory, ErrnoText(errno)));
    int result = ::fsync(fd);
    // Saved now because close may change errno; it only matters when fsync failed.
    int code = errno;
    ::close(fd);
    // Some file systems cannot sync a directory at all; the rename has happened, so that is no failure.
    if (result != 0 && code != EINVAL && code != ENOTSUP)
        return Fail(error, fmt::format("cannot sync directory {}: {}", directory, ErrnoText(code)));
    return true;
}

}  // namespace

std::optional<PreparedFile> PrepareTemporary(const std::string& path, std::string_view contents,
                                             std::string* error) {
    // "a/b.json" gives "a/b.json.tmp-XXXXXX", and mkostemp overwrites the X's in place, so the
    // string then names the real file. Staying in the target's directory matters because rename
    // cannot cross file systems.
    std::string temporary = path + std::string(kTemporaryInfix) + "XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(error,
             fmt::format("cannot create a temporary file in {}: {}", DirectoryOf(path), ErrnoText(errno)));
        return std::nullopt;
    }
    // Null means no step has failed; otherwise it is both the cleanup flag and the verb in the
    // message.
    const char* step = nullptr;
    if (!WriteAll(fd, contents))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "sync";
    int code = errno;
    // The descriptor is closed in every case, but a close error counts only when nothing failed
    // earlier, so the first cause is reported.
    if (::close(fd) != 0 && !step) {
        step = "close";
        code = errno;
    }
    if (step) {
        ::unlink(temporary.c_str());
        Fail(error, fmt::format("cannot {} {}: {}", step, temporary, ErrnoText(code)));
        return std::nullopt;
    }
    return PreparedFile{std::move(temporary), path};
}

bool Commit(const PreparedFile& prepared, std::string* error) {
    if (::rename(prepared.temporaryPath.c_str(), prepared.targetPath.c_str()) != 0) {
        int code = errno;
        ::unlink(prepared.temporaryPath.c_str());
        return Fail(error, fmt::format("cannot rename {} to {}: {}", prepared.temporaryPath,
                                       prepared.targetPath, ErrnoText(code)));
    }
    // A failure here comes after the rename, so the target already holds the new contents although
    // the result is false.
    return SyncDirectory(DirectoryOf(prepared.targetPath), error);
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
    std::optional<PreparedFile> prepared = PrepareTemporary(path, contents, error);
    return prepared && Commit(*prepared, error);
}

void RemoveStaleTemporaries(const std::string& path) {
    // A temporary still waiting for Commit matches this prefix too, so the sweep must not run
    // between the two halves of a write to the same path.
    const std::string prefix = fs::path(path).filename().string() + std::string(kTemporaryInfix);
    std::error_code ec;
    // Stepped by hand: the range-for form throws when the directory cannot be read.
    for (fs::directory_iterator it(DirectoryOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that one file that cannot be removed does not end the loop.
        std::error_code ignored;
        if (it->path().filename().string().starts_with(prefix)) fs::remove(it->path(), ignored);
    }
}

}  // namespace engine
