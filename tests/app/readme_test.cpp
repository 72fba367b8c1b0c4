// The README's map of the tree names only what is there: every path it quotes exists.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Readme, EveryQuotedPathExists) {
    const std::filesystem::path root = std::filesystem::path(MERGESHOT_ASSETS_DIR).parent_path();
    std::ifstream in(root / "README.md");
    ASSERT_TRUE(in) << "no README.md in " << root;
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();

    // `src/board/ball.cpp`, `tests/window/`, `assets/levels/levels.json`...; `<folder>` stands for any.
    const std::regex quoted("`((?:src|tests|assets|docs|scripts|bench)(?:/[^`<>*\\s]*)?)`");
    int checked = 0;
    for (std::sregex_iterator it(readme.begin(), readme.end(), quoted), end; it != end; ++it) {
        const std::string path = (*it)[1];
        EXPECT_TRUE(std::filesystem::exists(root / path)) << "README.md names " << path;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
