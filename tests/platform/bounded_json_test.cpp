/*
 * Checks a JSON parser that sets limits on top of the nlohmann library. Refused texts run as one
 * parameterised test, in which the parser must return nothing and give a reason containing the
 * expected words. Accepted texts must produce the same value as the library's own parse, and a
 * long list checks that size alone is no obstacle.
 */
#include "platform/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::ParseBoundedJson;

// The first field becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
struct Refused {
    const char* what;
    std::string text;
    const char* problem;
};

class BoundedJsonRefuses : public testing::TestWithParam<Refused> {};

TEST_P(BoundedJsonRefuses, WithItsReason) {
    std::string problem;
    EXPECT_FALSE(ParseBoundedJson(GetParam().text, problem)) << GetParam().text;
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// The cases sit just past the limits: 65 levels against 64, and 1e-310, which a double holds only
// with reduced precision. The raw NUL is joined on as a character because a plain literal would
// end there; bracket, quote and a come first, so its offset is 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedJsonRefuses,
    testing::Values(Refused{"underflow", R"({"shotLimit": 1e-400})", "underflow parsing '1e-400'"},
                    Refused{"negative_underflow", "[-2.5e-999]", "underflow"},
                    Refused{"below_a_normal_double", "[1e-310]", "underflow"},
                    Refused{"overflow", "[1e999]", "overflow"},
                    Refused{"escaped_nul_in_a_text", R"({"level": "Level 3.json\u0000.png"})",
                            "NUL character"},
                    Refused{"escaped_nul_in_a_key", R"({"a\u0000b": 1})", "NUL character"},
                    Refused{"raw_nul", std::string("[\"a") + '\0' + "b\"]", "NUL byte at offset 3"},
                    Refused{"too_deep", std::string(65, '[') + std::string(65, ']'), "deeper than 64"},
                    Refused{"syntax", "[1, 2", "syntax error"}, Refused{"empty", "", "syntax error"}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(BoundedJson, ReadsWhatTheLibraryReads) {
    // Zero however it is written, the smallest normal double, and nesting right at the limit.
    const std::string texts[] = {
        R"({"a": [1, -2, 18446744073709551615, 0.5, 0e-400, -0.0, 0.000e5, 2.2250738585072014e-308],
            "b": {"c": null, "d": true, "e": "x\u00e9\n"}, "a": "the later key wins"})",
        std::string(64, '[') + std::string(64, ']'),
        R"("just a text")",
        "[{}, [], {\"k\": [{}, {\"k\": {}}]}]",
    };
    for (const std::string& text : texts) {
        std::string problem;
        std::optional<nlohmann::json> read = ParseBoundedJson(text, problem);
        ASSERT_TRUE(read) << text << ": " << problem;
        // The library is the reference here, so details such as which duplicate key wins are
        // compared and not spelled out.
        EXPECT_EQ(*read, nlohmann::json::parse(text)) << text;
    }
}

TEST(BoundedJson, ReadsAFileOfManySmallObjects) {
    // The shape that once cost a scan of the whole list for every object closed in it.
    std::string text = "[";
    // The first object is written without a comma, so the list has no empty element.
    for (int i = 0; i < 200000; ++i) text += i ? ",{\"i\":" + std::to_string(i) + "}" : "{\"i\":0}";
    text += "]";
    std::string problem;
    std::optional<nlohmann::json> read = ParseBoundedJson(text, problem);
    ASSERT_TRUE(read) << problem;
    ASSERT_EQ(read->size(), 200000u);
    EXPECT_EQ((*read)[123456]["i"], 123456);
}

}  // namespace
