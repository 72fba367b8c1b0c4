#pragma once
// Levels: the level templates' file names in play order, and the project folder they live in.
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"

class Levels : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "Levels";
    std::string rootFolder = "Assets/Resources";
    // Only for editing the list; the game never reads them.
    bool highlight = false;
    std::string searchString;
    engine::ColorRGBA colorA{};
    engine::ColorRGBA colorB{};
    // File names with their extension ("Level 1.json").
    std::vector<std::string> names;

    int Count() const { return static_cast<int>(names.size()); }
    // Any index maps into the list; a negative one counts back from the end, so a stray index
    // can never read outside it. Empty when the list is.
    const std::string& operator[](int index) const;
    // The last segment of rootFolder ("Resources" for "Assets/Resources"); empty without a slash.
    std::string Folder() const;

    void Describe(engine::Fields& f) override;
};
