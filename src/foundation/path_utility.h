#pragma once
// Paths of authored files. A project path starts with the name of the assets folder
// ("assets/levels/Level 1.json") and is relative to the folder that holds it (the project root).
#include <array>
#include <string>

#include "platform/asset.h"

namespace PathUtility {

inline constexpr std::array<char, 2> pathSeparators = {'/', '\\'};

// The text after the last slash or backslash; empty when there is none, or nothing after it.
std::string GetFolderName(const std::string& path);

// The absolute path of a project path; empty when the path does not lead into the assets folder.
std::string ToAbsolutePath(const std::string& relativePath,
                           const std::string& assetsRoot = engine::Assets::Root());
// The project path of an absolute path; empty when it is not inside the assets folder.
std::string ToProjectRelativePath(const std::string& absolutePath,
                                  const std::string& assetsRoot = engine::Assets::Root());

}  // namespace PathUtility
