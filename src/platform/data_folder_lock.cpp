#include "platform/data_folder_lock.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

bool DataFolderLock::Take(const std::string&) {
    return true;
}

void DataFolderLock::Release() {}

#else

bool DataFolderLock::Take(const std::string& folder) {
    Release();
    // Made now, so that the first game on a new folder owns it from its start.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return true;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    fd_ = fd;
    return true;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor of the lock ends it
    fd_ = -1;
}

#endif

}  // namespace engine
