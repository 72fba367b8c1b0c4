/*
 * Checks that writing a file by way of a temporary either replaces the target whole or leaves it
 * as it was, with nothing stray beside it. Each test has its own temporary directory and judges
 * the outcome by the returned flag, the error text and what the directory then holds. The last
 * test runs the prepare step alone, without the commit.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The iterator skips only the dot and dot-dot entries, so a leftover temporary is counted even
    // under a hidden name.
    std::size_t EntriesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    test_support::TempDir dir{"atomic"};
};

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesOnlyIt) {
    fs::path target = dir / "settings.json";
    ASSERT_TRUE(engine::WriteFileAtomically(target.string(), "old"));
    ASSERT_TRUE(engine::WriteFileAtomically(target.string(), std::string(100000, 'n')));
    EXPECT_EQ(ReadText(target), std::string(100000, 'n'));
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicFileTest, FailedRenameKeepsTheTargetAndRemovesTheTemporary) {
    // A file cannot be renamed over a directory, so the commit step fails after a good prepare.
    fs::path target = dir / "target";
    fs::create_directory(target);
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(target.string(), "new", &error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicFileTest, FailedPrepareNamesTheDirectoryAndTheReason) {
    // The unnamed stream closes at the end of the statement, so the file is on disk before a path
    // is built through it.
    std::ofstream(dir / "plain-file") << "x";
    fs::path target = dir / "plain-file" / "target";
    std::string error;
    EXPECT_FALSE(engine::PrepareTemporary(target.string(), "new", &error));
    EXPECT_NE(error.find((dir / "plain-file").string()), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

}  // namespace
