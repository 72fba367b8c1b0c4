/*
 * Sends each log line to up to three sinks held in one shared state: the console, an optional file
 * and the registered captures. The level helpers all go through Write, which visits the sinks in
 * that order. Only console text may have its colour tags converted; the file and the captures get
 * the line as passed. Nothing here takes a lock, so callers must not log or change sinks from
 * several threads at once.
 */
#include "platform/log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace engine::Log {
namespace {

// The captures are not owned: each adds and removes its own pointer. fileError outlives the file
// handle, so the reason can still be read after the file is closed.
struct Sinks {
    bool console = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::string fileError;  // why the file stopped taking lines, once it did
    std::vector<Capture*> captures;
};

Sinks& State() {
    static Sinks sinks;
    return sinks;
}

// Names match exactly, case included; an unknown one yields the code for the terminal's default
// foreground.
const char* AnsiFor(std::string_view colour) {
    struct Named {
        std::string_view name;
        const char* code;
    };
    static constexpr Named kColours[] = {
        {"red", "\x1b[31m"},     {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"orange", "\x1b[33m"},
    };
    for (const Named& c : kColours)
        if (c.name == colour) return c.code;
    return "\x1b[39m";
}

}  // namespace

void Write(LogLevel level, std::string_view line, const Object* context) {
    Sinks& s = State();
    if (s.console) {
        FILE* out = level == LogLevel::Info ? stdout : stderr;
        // Redirected output is not a terminal, so it keeps the tags as plain text.
        std::string text = isatty(fileno(out)) ? ToTerminalColours(line) : std::string(line);
        std::fprintf(out, "%s\n", text.c_str());
    }
    if (s.file) {
        // Flushed per line: a crash must not take the last lines with it.
        bool written = std::fwrite(line.data(), 1, line.size(), s.file) == line.size() &&
                       std::fputc('\n', s.file) != EOF && std::fflush(s.file) == 0;
        if (!written) {
            // A full disk must not pass for a complete log: said once, on the console, and kept.
            s.fileError = std::error_code(errno, std::generic_category()).message();
            std::fprintf(stderr, "mergeshot: cannot write the log file %s: %s; its later lines are lost\n",
                         s.filePath.c_str(), s.fileError.c_str());
            std::fclose(s.file);
            s.file = nullptr;
        }
    }
    // The text is copied, but context stays a bare pointer that does not keep the object alive.
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(line), context});
}

void Info(std::string_view line, const Object* context) {
    Write(LogLevel::Info, line, context);
}
void Warning(std::string_view line, const Object* context) {
    Write(LogLevel::Warning, line, context);
}
void Error(std::string_view line, const Object* context) {
    Write(LogLevel::Error, line, context);
}

void SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

bool OpenFile(const std::string& path, std::string* problem) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (problem) *problem = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    // The old file is closed only once the new one is open, so a failed open leaves the current
    // log running.
    CloseFile();
    Sinks& s = State();
    s.file = file;
    s.filePath = path;
    s.fileError.clear();
    return true;
}

void CloseFile() {
    Sinks& s = State();
    // Closing can still report a failed write, so its result counts too.
    if (s.file && std::fclose(s.file) != 0 && s.fileError.empty())
        s.fileError = std::error_code(errno, std::generic_category()).message();
    s.file = nullptr;
}

const std::string& FileError() {
    return State().fileError;
}

std::string ToTerminalColours(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, 7, "<color=") == 0) {
            std::size_t close = line.find('>', i);
            if (close != std::string_view::npos) {
                // For "<color=red>x" at i = 0, close is 10, the name is the 3 characters from 7,
                // and scanning resumes at 11. A tag with no '>' is copied as text.
                out += AnsiFor(line.substr(i + 7, close - i - 7));
                i = close + 1;
                continue;
            }
        }
        if (line.compare(i, 8, "</color>") == 0) {
            // This resets all attributes, so closing a nested colour does not bring back the outer
            // one.
            out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += line[i++];
    }
    return out;
}

Capture::Capture() {
    State().captures.push_back(this);
}

Capture::~Capture() {
    auto& list = State().captures;
    // Removal is by address, so captures may end in any order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<std::string> Capture::texts() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

bool Capture::Contains(std::string_view text) const {
    // The whole line must be equal; a substring does not count.
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

}  // namespace engine::Log
