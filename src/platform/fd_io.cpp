/*
 * Moves whole buffers by looping over partial transfers, advancing the pointer by what each call
 * managed; reads get their signal retry from ReadSome.
 */
#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Zero would leave size unchanged and loop forever, and write sets no errno for it.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ReadSome(fd, bytes, size);
        // Bytes read before a failure or early end stay in the buffer, but their count is lost.
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

ssize_t ReadSome(int fd, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace engine
