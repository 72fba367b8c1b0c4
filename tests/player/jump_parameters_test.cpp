// The hop's tuning refuses what would freeze the game: a hop curve without keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/type_registry.h"
#include "player/jump_parameters.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;

class JumpParametersTest : public ::testing::Test {
protected:
    // The types are registered before any load because the JSON picks its class by the name
    // "JumpParameters". The directory already exists here: members are built before the
    // constructor's body runs.
    JumpParametersTest() {
        RegisterGameTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(root_.string());
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // test loads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    test_support::TempDir root_{"jump"};
};

TEST_F(JumpParametersTest, AHopCurveWithoutKeysIsALoadError) {
    // jumpCurve is left out and verticalSquishCurve is given empty; the error expected below names
    // jumpCurve, so a missing curve counts as one without keys.
    Write("empty.json", R"({"type": "JumpParameters", "verticalSquishCurve": {"curve": []}})");
    try {
        engine::Assets::Load("empty.json");
        FAIL() << "a hop without keys loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("empty.json"));
        EXPECT_THAT(e.what(), HasSubstr("field 'jumpCurve.curve'")) << "the first empty curve is named";
    }
}

TEST_F(JumpParametersTest, ADisabledCurveMayStayEmpty) {
    // Only jumpCurve stays enabled, and its two keys satisfy the check.
    const std::string off = R"({"enabled": false, "curve": []})";
    const std::string on = R"({"curve": [[0, 0], [1, 1]]})";
    Write("off.json", R"({"type": "JumpParameters", "jumpCurve": )" + on + R"(, "horizontalSquishCurve": )" +
                          off + R"(, "verticalSquishCurve": )" + off + R"(, "verticalOffsetCurve": )" + off +
                          "}");
    EXPECT_NO_THROW(engine::Assets::Load("off.json"));
}

}  // namespace
