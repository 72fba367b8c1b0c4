#include "platform/bounded_json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct TooDeep {};

// The parser's messages open with a "[json.exception.parse_error.101] " tag that helps nobody.
std::string WithoutTag(std::string_view message) {
    if (std::size_t tagEnd = message.find("] ");
        message.starts_with("[json.exception.") && tagEnd != std::string_view::npos)
        message.remove_prefix(tagEnd + 2);
    return std::string(message);
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead read;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.errorCode = errno;
        read.problem = ErrnoText(read.errorCode);
        return read;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        read.problem = ErrnoText(errno);
    } else if (!S_ISREG(status.st_mode)) {
        read.problem = fmt::format("{}, not a regular file", KindOf(status.st_mode));
    } else if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        read.problem =
            fmt::format("{} bytes, more than the {} a data file may hold", status.st_size, maxBytes);
    } else {
        std::string text;
        char buffer[8192];
        // The size may change under us: read no more than the cap allows, whatever stat said.
        while (read.problem.empty()) {
            ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0) {
                if (errno == EINTR) continue;
                read.problem = ErrnoText(errno);
            } else if (count == 0) {
                break;
            } else if (text.size() + static_cast<std::size_t>(count) > maxBytes) {
                read.problem = fmt::format("more than the {} bytes a data file may hold", maxBytes);
            } else {
                text.append(buffer, static_cast<std::size_t>(count));
            }
        }
        if (read.problem.empty()) read.text = std::move(text);
    }
    ::close(fd);
    return read;
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& problem, int maxDepth) {
    // The parser takes a NUL byte for the end of the input and would drop what follows it.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        problem = fmt::format("a NUL byte at offset {}", nul);
        return std::nullopt;
    }
    auto bounded = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, bounded);
    } catch (const TooDeep&) {
        problem = fmt::format("lists and objects nested deeper than {} levels", maxDepth);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers beyond a double's range (1e999).
        problem = WithoutTag(e.what());
    }
    return std::nullopt;
}

std::string Excerpt(const nlohmann::json& value, std::size_t mostCharacters) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > mostCharacters) {
        text.resize(mostCharacters);
        text += "...";
    }
    return text;
}

}  // namespace engine
