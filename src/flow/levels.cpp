/*
 * Turns an index of any size or sign into a name from the list.
 */
#include "flow/levels.h"

const std::string& Levels::operator[](int index) const {
    static const std::string none;
    if (names.empty()) return none;
    int position = index % Count();
    // The remainder keeps the sign of index: with 5 names, -1 stays -1 and becomes 4, the last.
    if (position < 0) position += Count();
    return names[static_cast<std::size_t>(position)];
}

std::string Levels::Folder() const {
    std::size_t slash = rootFolder.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : rootFolder.substr(slash + 1);
}

void Levels::Describe(engine::Fields& f) {
    f("rootFolder", rootFolder)("highlight", highlight)("searchString", searchString);
    f("colorA", colorA)("colorB", colorB)("names", names);
}
