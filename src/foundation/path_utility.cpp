/*
 * Turns project paths into absolute ones and back by working on the text alone, so a path need not
 * exist on disk. Both directions normalise first, then require the leading component to be the
 * assets folder's own name, and join or strip that folder's parent.
 */
#include "foundation/path_utility.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace PathUtility {
namespace {

fs::path AbsoluteAssetsFolder(const std::string& assetsRoot) {
    fs::path folder = fs::absolute(assetsRoot).lexically_normal();
    // "assets/" names the same folder as "assets".
    return folder.has_filename() ? folder : folder.parent_path();
}

// Whether a normalised relative path starts with the assets folder's name.
bool LeadsInto(const fs::path& relative, const fs::path& folderName) {
    // Compares a whole component, so "assets2/a.json" does not pass for "assets".
    return !relative.empty() && *relative.begin() == folderName;
}

}  // namespace

std::string GetFolderName(const std::string& path) {
    const std::size_t last =
        path.find_last_of(std::string_view(pathSeparators.data(), pathSeparators.size()));
    return last == std::string::npos ? std::string() : path.substr(last + 1);
}

std::string ToAbsolutePath(const std::string& relativePath, const std::string& assetsRoot) {
    const fs::path folder = AbsoluteAssetsFolder(assetsRoot);
    const fs::path relative = fs::path(relativePath).lexically_normal();
    // Normalising came first, so "assets/../a.json" has become "a.json" and is refused here.
    if (relative.is_absolute() || !LeadsInto(relative, folder.filename())) return {};
    return (folder.parent_path() / relative).generic_string();
}

std::string ToProjectRelativePath(const std::string& absolutePath, const std::string& assetsRoot) {
    const fs::path folder = AbsoluteAssetsFolder(assetsRoot);
    // With the root "/game/assets", "/game/other/a.json" becomes "other/a.json", which the next
    // test refuses.
    const fs::path relative =
        fs::path(absolutePath).lexically_normal().lexically_relative(folder.parent_path());
    if (!LeadsInto(relative, folder.filename())) return {};
    return relative.generic_string();
}

}  // namespace PathUtility
