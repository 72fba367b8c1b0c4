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
    const engine::Font regular = engine::RegularFace();
    const engine::Font bold = engine::BoldFace();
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

// Every language's every text draws in full in each of the game's faces: Russian's Cyrillic, the
// accents of French, Portuguese, Spanish and German, the no-break spaces of grouped numbers.
TEST(FontCoverage, EveryTextOfEveryLanguageHasAGlyphForEachCharacterInEveryFace) {
    struct Face {
        const char* name;
        engine::Font font;
    };
    const Face faces[] = {
        {"regular", engine::RegularFace()}, {"bold", engine::BoldFace()}, {"label", engine::LabelFace()}};
    int languages = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(MERGESHOT_ASSETS_DIR) + "/strings")) {
        std::ifstream in(entry.path());
        const nlohmann::json table = nlohmann::json::parse(in);
        ++languages;
        std::vector<std::string> texts{table.at("language").get<std::string>(), "1\u00A0250 1.250 1,250"};
        for (const auto& [key, text] : table.at("texts").items()) texts.push_back(text.get<std::string>());
        for (const std::string& text : texts)
            for (const Face& face : faces)
                EXPECT_TRUE(face.font.MissingFrom(text).empty())
                    << entry.path().filename() << ": \"" << text << "\" in the " << face.name << " face";
    }
    EXPECT_GE(languages, 6);
}

// A character the first face lacks is drawn by the next: a Cyrillic word has ink and the width of
// its letters, not of empty boxes.
TEST(FontCoverage, ALetterTheFirstFaceLacksIsDrawnByTheNext) {
    const engine::Font quicksand(engine::Font::Find("Quicksand-Medium.ttf"));
    ASSERT_FALSE(quicksand.MissingFrom("Жук").empty()) << "the first face has Cyrillic after all";
    const engine::Font chained = engine::Font::Chain({"Quicksand-Medium.ttf", "Comfortaa-Regular.ttf"});
    ASSERT_EQ(chained.FaceCount(), 2);
    EXPECT_TRUE(chained.MissingFrom("Жук Level").empty());
    const engine::TextBitmap word = chained.Rasterize("Жук", 48);
    EXPECT_GT(word.inkRight - word.inkLeft, 48) << "three letters' worth of ink";
    EXPECT_GT(word.inkBottom - word.inkTop, 20);
    // Latin stays with the first face: the same bitmap as that face alone draws.
    EXPECT_EQ(chained.Rasterize("Level", 48).coverage, quicksand.Rasterize("Level", 48).coverage);
}

TEST(FontCoverage, ACharacterOutsideTheFaceIsNamed) {
    const engine::Font regular(engine::Font::FindFirst({"Quicksand-Medium.ttf", "DejaVuSans.ttf"}));
    EXPECT_TRUE(regular.MissingFrom("Level 12  ·  0.25–0.75\n").empty());
    EXPECT_EQ(regular.MissingFrom("a\xEF\xBF\xBF"
                                  "b"),
              std::vector<int>{0xFFFF});  // a non-character
}

}  // namespace
