#pragma once
// The game's log: one line per call, rich-text tags kept in the text. Lines go to every sink:
// the console (colour tags become terminal colours there), an optional file, and any capture
// a test has open.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

namespace Log {

void Info(std::string_view line, const Object* context = nullptr);
void Warning(std::string_view line, const Object* context = nullptr);
void Error(std::string_view line, const Object* context = nullptr);
void Write(LogLevel level, std::string_view line, const Object* context = nullptr);

void SetConsoleEnabled(bool enabled);
// Appends every following line to `path` (one per line, exactly as written). False if it cannot be opened.
bool OpenFile(const std::string& path, std::string* problem = nullptr);
void CloseFile();
// Why the log file could not take every line (a full disk...); empty while it could.
const std::string& FileError();

// Turns "<color=blue>x</color>" into terminal colours; other tags are left as they are.
std::string ToTerminalColours(std::string_view line);

struct Line {
    LogLevel level;
    std::string text;
    const Object* context;
};

// Records every line written while it exists (tests read them back).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view, const Object*);
    std::vector<Line> lines_;
};

}  // namespace Log
}  // namespace engine
