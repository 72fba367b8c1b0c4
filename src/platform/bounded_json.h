#pragma once
// Reading JSON that comes from outside the program (assets, level templates, scripted input, the
// saved progress) with limits, so that a hostile or broken file costs an error line instead of the
// process: only regular files, at most so many bytes, nesting at most so deep, no NUL bytes, and
// numbers that fit a double. Every failure says what was wrong; callers add the file and field.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Generous for authored data: the biggest shipped file is a few kilobytes.
constexpr std::size_t kMostDataFileBytes = std::size_t{4} << 20;
// Deep enough for any scene tree a designer writes (a node and its children list are two levels),
// shallow enough that every recursive walk of the document stays far from the stack's end.
constexpr int kMostJsonDepth = 64;

struct FileRead {
    std::optional<std::string> text;  // empty when the file could not be read
    std::string problem;              // why not
    int errorCode = 0;                // the errno of a failed open, 0 otherwise
};

// The contents of the regular file at `path` (links followed), refusing anything else (a FIFO, a
// device, a directory) and files larger than `maxBytes`. Never blocks on a special file.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes = kMostDataFileBytes);

// Parses `text`; nullopt with `problem` (the syntax error with its line and column, a NUL byte, a
// number beyond a double, nesting too deep) on failure.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& problem,
                                               int maxDepth = kMostJsonDepth);

// A value as it appears in an error message: its JSON text, cut short when long.
std::string Excerpt(const nlohmann::json& value, std::size_t mostCharacters = 60);

}  // namespace engine
