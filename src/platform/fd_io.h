#pragma once
// Whole reads and writes on a file descriptor: the loops a pipe or a file needs when a signal
// interrupts a call (EINTR) or the kernel takes fewer bytes than asked for.
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace engine {

// Writes every byte; false when a write fails (errno says why) or takes nothing (errno is EIO).
bool WriteAll(int fd, const void* data, std::size_t size);
inline bool WriteAll(int fd, std::string_view bytes) {
    return WriteAll(fd, bytes.data(), bytes.size());
}

// Reads exactly `size` bytes; false when a read fails (errno says why) or the end comes first.
bool ReadAll(int fd, void* data, std::size_t size);

// One read of up to `size` bytes, started again when a signal interrupts it: the count, 0 at the
// end, or -1 with errno set.
ssize_t ReadSome(int fd, void* buffer, std::size_t size);

}  // namespace engine
