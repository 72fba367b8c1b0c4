#include "platform/bounded_json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/fd_io.h"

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
            const ssize_t count = ReadSome(fd, buffer, sizeof buffer);
            if (count < 0) {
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

namespace {

// Builds the document straight from the parser's events, in time linear in the text, and checks
// what the parser itself lets through: nesting depth, a NUL inside a text (escaped as \u0000,
// which would cut a file name short), and a number too small for a double (1e-400 would read as
// 0 where 1e999 is refused).
class BoundedBuilder {
public:
    using json = nlohmann::json;

    explicit BoundedBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        if (std::fpclassify(v) == FP_ZERO ? WrittenNonZero(text) : std::fpclassify(v) == FP_SUBNORMAL)
            return Refuse(fmt::format("number underflow parsing '{}'", text));
        return Put(v);
    }
    bool string(json::string_t& v) {
        if (!TextIsClean(v)) return false;
        return Put(std::move(v));
    }
    bool binary(json::binary_t&) { return Refuse("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool key(json::string_t& k) {
        if (!TextIsClean(k)) return false;
        member_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // Syntax errors, and numbers beyond a double's range (1e999).
        return Refuse(WithoutTag(e.what()));
    }

    json root;
    std::string problem;

private:
    static bool WrittenNonZero(const std::string& text) {
        for (char c : text) {
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return true;
        }
        return false;
    }
    bool TextIsClean(const std::string& text) {
        if (text.find('\0') == std::string::npos) return true;
        return Refuse("a NUL character inside a text");
    }
    bool Refuse(std::string why) {
        if (problem.empty()) problem = std::move(why);
        return false;
    }
    template <class V>
    json* Place(V&& v) {
        if (open_.empty()) {
            root = json(std::forward<V>(v));
            return &root;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<V>(v));
            return &parent.back();
        }
        *member_ = json(std::forward<V>(v));
        return member_;
    }
    template <class V>
    bool Put(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(json::value_t kind) {
        if (static_cast<int>(open_.size()) >= maxDepth_)
            return Refuse(fmt::format("lists and objects nested deeper than {} levels", maxDepth_));
        open_.push_back(Place(kind));
        return true;
    }

    int maxDepth_;
    std::vector<json*> open_;  // the lists and objects being filled, innermost last
    json* member_ = nullptr;   // where the value after the last key goes
};

}  // namespace

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& problem, int maxDepth) {
    // The parser takes a NUL byte for the end of the input and would drop what follows it.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        problem = fmt::format("a NUL byte at offset {}", nul);
        return std::nullopt;
    }
    BoundedBuilder builder(maxDepth);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        builder.problem = WithoutTag(e.what());
    }
    if (parsed && builder.problem.empty()) return std::move(builder.root);
    problem = builder.problem.empty() ? "not a JSON document" : builder.problem;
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
