// Every text the game's files author draws in full: no character falls outside the fonts and
// shows as an empty box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdl/font.h"

namespace {

// The authored strings a label shows: a Text's "text" and a TextFromVariable's "textToAdd".
void CollectTexts(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if ((key == "text" || key == "textToAdd") && value.is_string())
                out.push_back(value.get<std::string>());
            CollectTexts(value, out);
        }
    } else if (node.is_array()) {
        for (const nlohmann::json& item : node) CollectTexts(item, out);
    }
}

TEST(FontCoverage, EveryAuthoredTextHasAGlyphForEachCharacterInBothFaces) {
    const engine::Font regular(engine::Font::FindFirst({"Quicksand-Medium.ttf", "DejaVuSans.ttf"}));
    const engine::Font bold(engine::Font::FindFirst({"Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"}));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MERGESHOT_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) continue;  // the fuzz corpus's broken files say nothing to a player
        ++files;
        std::vector<std::string> texts;
        CollectTexts(json, texts);
        for (const std::string& text : texts) {
            EXPECT_TRUE(regular.MissingFrom(text).empty()) << entry.path() << ": \"" << text << "\"";
            EXPECT_TRUE(bold.MissingFrom(text).empty()) << entry.path() << ": \"" << text << "\" in bold";
        }
    }
    EXPECT_GT(files, 10);
}

TEST(FontCoverage, ACharacterOutsideTheFaceIsNamed) {
    const engine::Font regular(engine::Font::FindFirst({"Quicksand-Medium.ttf", "DejaVuSans.ttf"}));
    EXPECT_TRUE(regular.MissingFrom("Level 12  ·  0.25–0.75\n").empty());
    EXPECT_EQ(regular.MissingFrom("a\xEF\xBF\xBF"
                                  "b"),
              std::vector<int>{0xFFFF});  // a non-character
}

}  // namespace
