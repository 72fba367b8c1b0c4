/*
 * Runs marked-up strings through the rich text parser and compares the styled runs with expected
 * ones, then checks that stripping the same string leaves exactly the text of those runs. One
 * table drives both checks, so parser and stripper have to agree on what counts as a tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/rich_text.h"

using namespace engine;

namespace {

constexpr ColorRGBA kBase{0.2f, 0.3f, 0.4f, 1};
constexpr ColorRGBA kRed{1, 0, 0, 1};
constexpr ColorRGBA kBlue{0, 0, 1, 1};

// The defaults equal the base style handed to the parser, so an untagged run is written with its
// text alone.
TextRun Styled(std::string text, ColorRGBA color = kBase, float size = 50, bool bold = false,
               bool italic = false) {
    return {std::move(text), color, size, bold, italic};
}

// Spells out the parsed runs for the failure message, field by field.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs)
        out += "[" + r.text + " rgba(" + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," +
               std::to_string(r.color.b) + "," + std::to_string(r.color.a) + ") size " +
               std::to_string(r.size) + (r.bold ? " bold" : "") + (r.italic ? " italic" : "") + "]";
    return out;
}

// Tags nest, and closing one restores the style around it; a tag left open lasts to the end of the
// text. A percentage applies to the enclosing size: 50% inside size 20 is 10, and 60% of the base
// 50 is 30. Neighbouring runs of equal style merge, so an empty bold pair between a and b yields
// one run. In eight-digit colours the last pair is alpha, 0x80 giving 128 / 255.
TEST(RichText, ParsesTagsIntoStyledRunsAndKeepsEverythingElseAsWritten) {
    struct Case {
        std::string text;
        std::vector<TextRun> runs;  // from colour kBase and size 50
    };
    const std::vector<Case> cases{
        {"plain text", {Styled("plain text")}},
        {"<color=blue>Target reached</color>", {Styled("Target reached", kBlue)}},
        {"a<b>b</b>c", {Styled("a"), Styled("b", kBase, 50, true), Styled("c")}},
        {"<B><i>x</i></B>", {Styled("x", kBase, 50, true, true)}},
        {"<color=#ff000080>half</color>", {Styled("half", {1, 0, 0, 128.0f / 255})}},
        {"<color=#F00>short</color><color='#0000ffff'>quoted</color>",
         {Styled("short", kRed), Styled("quoted", kBlue)}},
        {"<color=\"red\">left open", {Styled("left open", kRed)}},
        {"<color=red>r<color=blue>b</color>r</color>",
         {Styled("r", kRed), Styled("b", kBlue), Styled("r", kRed)}},
        {"+20\r\n<size=60%>x2", {Styled("+20\r\n"), Styled("x2", kBase, 30)}},
        {"<size=20><size=50%>a</size>b</size>c",
         {Styled("a", kBase, 10), Styled("b", kBase, 20), Styled("c")}},
        {"a<b></b>b", {Styled("ab")}},
        {"", {}},
        // Not tags: unknown names, bad values, closing what is not open, an unfinished bracket.
        {"<sprite=1> <color=nope>x</color> </b> <size=-2>y <b=1> <> a<b",
         {Styled("<sprite=1> <color=nope>x</color> </b> <size=-2>y <b=1> <> a<b")}},
        {"1 < 2 <b>and</b> 3 > 2", {Styled("1 < 2 "), Styled("and", kBase, 50, true), Styled(" 3 > 2")}},
        // Sizes are plain decimals: no sign, spaces, hex or infinities.
        {"<size=2.5e1>a</size><size=.5>b</size>", {Styled("a", kBase, 25), Styled("b", kBase, 0.5f)}},
        {"<size=+5>a<size= 5>b<size=0x10>c<size=inf>d<size=nan>e",
         {Styled("<size=+5>a<size= 5>b<size=0x10>c<size=inf>d<size=nan>e")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TextRun> runs = RichText::Parse(c.text, kBase, 50);
        EXPECT_EQ(runs, c.runs) << Describe(runs);
        // Built from the expected runs rather than the parsed ones, so a parsing mistake cannot
        // hide a stripping mistake. Rejected tags are part of the run text and must therefore
        // survive stripping.
        std::string plain;
        for (const TextRun& r : c.runs) plain += r.text;
        EXPECT_EQ(RichText::Strip(c.text), plain);
    }
}

}  // namespace
