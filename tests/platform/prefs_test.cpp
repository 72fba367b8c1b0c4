#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Binary mode keeps NUL bytes and line ends as they are, so contents can be compared byte for
// byte. A missing file reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, std::string_view text) {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next line runs. The parent directory has to exist already.
    std::ofstream(path, std::ios::binary) << text;
}

// Matches by prefix because the rest of a temporary's name varies. The directory must exist, or
// the iterator throws.
std::vector<fs::path> TemporariesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.json.tmp-")) found.push_back(entry.path());
    return found;
}

class PrefsTest : public ::testing::Test {
protected:
    // Worked out at each call, so a test that assigns another dir gets the matching path.
    fs::path File() const { return dir / "prefs.json"; }

    test_support::TempDir root{"prefs"};
    fs::path dir = root / "data";  // not created up front: the store makes it on its first write
};

// Changes cost no write each: they wait in memory for the game's next flush, and a file written
// once holds them all.
TEST_F(PrefsTest, ChangesWaitForAFlushThenSurviveReopening) {
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::FilePath(), File().string());
    EXPECT_FALSE(Prefs::Pending());
    Prefs::SetInt("LevelIndex", 7);
    Prefs::SetInt("LevelIndex", 8);
    Prefs::SetInt("VibroEnabled", 0);
    Prefs::SetInt("Lowest", INT_MIN);
    Prefs::SetInt("Highest", INT_MAX);
    EXPECT_TRUE(Prefs::Pending());
    EXPECT_FALSE(fs::exists(File())) << "nothing is written before the flush";

    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(Prefs::Pending());
    nlohmann::json onDisk = nlohmann::json::parse(ReadText(File()));
    EXPECT_EQ(
        onDisk,
        nlohmann::json({{"LevelIndex", 8}, {"VibroEnabled", 0}, {"Lowest", INT_MIN}, {"Highest", INT_MAX}}));

    // A different directory holds nothing, so what comes back below was read from the file.
    Prefs::Open((root / "elsewhere").string());
    EXPECT_FALSE(Prefs::HasKey("LevelIndex"));

    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 8);
    EXPECT_TRUE(Prefs::HasKey("VibroEnabled"));
    EXPECT_EQ(Prefs::GetInt("VibroEnabled", 1), 0);
    EXPECT_EQ(Prefs::GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("Highest"), INT_MAX);
}

// A process killed between two flushes leaves the file of the last one, whole.
TEST_F(PrefsTest, KillBeforeTheFlushKeepsTheLastFlushedValues) {
    Prefs::Open(dir.string());
    Prefs::SetInt("CollectablesCount", 10);
    ASSERT_TRUE(Prefs::Flush());

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Prefs::SetInt("CollectablesCount", 11);
        Prefs::SetInt("LevelIndex", 1);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::All(), (std::vector<std::pair<std::string, int>>{{"CollectablesCount", 10}}));
}

// A store in memory keeps its values for the run and touches no file, not even one already there.
TEST_F(PrefsTest, AStoreInMemoryKeepsValuesAndWritesNothing) {
    Prefs::Open(dir.string());
    Prefs::SetInt("LevelIndex", 4);
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = [&] {
        std::ifstream in(File());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    Prefs::OpenInMemory();
    EXPECT_EQ(Prefs::GetInt("LevelIndex", -1), -1) << "nothing is read either";
    Prefs::SetInt("LevelIndex", 9);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 9);
    const std::string after = [&] {
        std::ifstream in(File());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(after, before);
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 4);
}

TEST_F(PrefsTest, DeletedKeysStayDeletedAfterReopening) {
    Prefs::Open(dir.string());
    EXPECT_FALSE(Prefs::HasKey("LevelIndex"));
    EXPECT_EQ(Prefs::GetInt("LevelIndex", 42), 42);
    Prefs::SetInt("LevelIndex", 3);
    Prefs::SetInt("CollectablesCount", 120);
    Prefs::DeleteKey("LevelIndex");
    Prefs::DeleteKey("NeverStored");

    EXPECT_FALSE(Prefs::HasKey("LevelIndex"));
    EXPECT_EQ(Prefs::GetInt("LevelIndex", -1), -1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Open(dir.string());
    EXPECT_FALSE(Prefs::HasKey("LevelIndex"));
    EXPECT_EQ(Prefs::GetInt("CollectablesCount"), 120);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("CollectablesCount"));
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Open(dir.string());
    EXPECT_FALSE(Prefs::HasKey("CollectablesCount"));
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json::object());
}

TEST_F(PrefsTest, MissingDirectoryIsAFirstStartAndStaysQuiet) {
    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    EXPECT_FALSE(Prefs::HasKey("LevelIndex"));
    EXPECT_TRUE(capture.lines().empty());
    // The folder is made to hold the lock of the game that owns it, and nothing else yet.
    std::vector<std::string> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        made.push_back(entry.path().filename());
    EXPECT_EQ(made, std::vector<std::string>{"prefs.lock"});
}

std::vector<fs::path> AsideFilesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.json.corrupt")) found.push_back(entry.path());
    // Sorting puts the plain name "prefs.json.corrupt" before longer names that begin with it. The
    // tests rely on this to find the older file at index 0.
    std::sort(found.begin(), found.end());
    return found;
}

struct CorruptCase {
    const char* name;
    // A std::string because one case holds a NUL byte, at which a C string would end. There the
    // JSON before it takes 11 bytes, offsets 0 to 10, so the report names offset 11.
    std::string contents;
    const char* problem;  // part of the report that says what is wrong
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

// An earlier corrupt file may be the only copy of older progress: it is never overwritten.
TEST_P(PrefsCorruptTest, IsReportedOnceMovedAsideBesideAnEarlierOneAndTheStoreStartsEmpty) {
    const CorruptCase& c = GetParam();
    fs::create_directories(dir);
    WriteText(File(), c.contents);
    WriteText(dir / "prefs.json.corrupt", "an older corrupt file");

    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    ASSERT_EQ(capture.lines().size(), 1u);
    const engine::Log::Line& report = capture.lines()[0];
    EXPECT_EQ(report.level, engine::LogLevel::Error);
    EXPECT_NE(report.text.find(File().string()), std::string::npos) << report.text;
    EXPECT_NE(report.text.find(c.problem), std::string::npos) << report.text;
    EXPECT_FALSE(Prefs::HasKey("Good"));
    EXPECT_FALSE(fs::exists(File()));
    std::vector<fs::path> aside = AsideFilesIn(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(ReadText(aside[0]), "an older corrupt file");
    EXPECT_EQ(ReadText(aside[1]), c.contents);
    EXPECT_NE(report.text.find(aside[1].string()), std::string::npos) << report.text;

    capture.Clear();
    Prefs::Open(dir.string());
    EXPECT_TRUE(capture.lines().empty());

    Prefs::SetInt("LevelIndex", 2);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"LevelIndex", 2}}));
    EXPECT_EQ(AsideFilesIn(dir).size(), 2u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptTest,
    ::testing::Values(
        CorruptCase{"Truncated", R"({"Good": 1, "LevelIndex": )", "not JSON"},
        CorruptCase{"Empty", "", "not JSON"},
        CorruptCase{"Array", "[1, 2]", "top level is a JSON array"},
        CorruptCase{"Number", "5", "top level is a JSON number"},
        CorruptCase{"BeyondDouble", R"({"Good": 1, "LevelIndex": 1e999})", "not JSON"},
        CorruptCase{"BytesAfterNul", std::string(R"({"Good": 1})") + '\0' + "garbage", "NUL byte at offset 11"},
        CorruptCase{"NestedTooDeep", R"({"Good": 1, "LevelIndex": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
        CorruptCase{"TooLarge", R"({"Good": 1, "Pad": ")" + std::string(2 << 20, 'x') + R"("})", "more than the"}),
    [](const ::testing::TestParamInfo<CorruptCase>& testInfo) { return std::string(testInfo.param.name); });
// clang-format on

struct UnreadableKeyCase {
    const char* name;
    // Raw JSON text pasted into the object, so a string value brings its own quotes. The two
    // near-limit cases are one above INT_MAX and one below INT_MIN.
    const char* value;    // of the key "Bad", beside {"LevelIndex": 3, "Other": -4}
    const char* problem;  // part of the report that says what is wrong
};

class PrefsUnreadableKeyTest : public PrefsTest, public ::testing::WithParamInterface<UnreadableKeyCase> {};

// One bad key costs that key alone: the progress stays, the report comes once, and the original
// file is kept whole for recovery by hand.
TEST_P(PrefsUnreadableKeyTest, KeepsEveryIntegerKeyAndTheOriginalFile) {
    const UnreadableKeyCase& c = GetParam();
    fs::create_directories(dir);
    const std::string original = std::string(R"({"LevelIndex": 3, "Bad": )") + c.value + R"(, "Other": -4})";
    WriteText(File(), original);
    WriteText(dir / "prefs.json.corrupt", "an older corrupt file");

    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 3);
    EXPECT_EQ(Prefs::GetInt("Other"), -4);
    EXPECT_FALSE(Prefs::HasKey("Bad"));
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string& report = capture.lines()[0].text;
    EXPECT_NE(report.find(File().string()), std::string::npos) << report;
    EXPECT_NE(report.find(c.problem), std::string::npos) << report;

    std::vector<fs::path> aside = AsideFilesIn(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(ReadText(aside[0]), "an older corrupt file");
    EXPECT_EQ(ReadText(aside[1]), original);
    // Opening alone has already written a file with just the readable keys. That is why the next
    // start finds nothing to report.
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"LevelIndex", 3}, {"Other", -4}}));

    capture.Clear();
    Prefs::Open(dir.string());
    EXPECT_TRUE(capture.lines().empty()) << "reported once, not at every start";
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, PrefsUnreadableKeyTest,
    ::testing::Values(
        UnreadableKeyCase{"Text", R"("3")", R"("Bad" holds "3")"},
        UnreadableKeyCase{"Fraction", "1.5", R"("Bad" holds 1.5)"},
        UnreadableKeyCase{"Boolean", "true", R"("Bad" holds true, not an integer)"},
        UnreadableKeyCase{"Object", R"({"a": 1})", "holds a JSON object"},
        UnreadableKeyCase{"AboveInt", "2147483648", "does not fit an int"},
        UnreadableKeyCase{"BelowInt", "-2147483649", "does not fit an int"},
        UnreadableKeyCase{"FarAboveInt", "1e300", R"("Bad" holds 1e+300)"}),
    [](const ::testing::TestParamInfo<UnreadableKeyCase>& testInfo) { return std::string(testInfo.param.name); });
// clang-format on

// What is not a regular file is never read: a FIFO would block the start, a device never ends.
TEST_F(PrefsTest, SpecialFilesAreSetAsideWithoutBeingRead) {
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find("a FIFO, not a regular file"), std::string::npos)
        << capture.lines()[0].text;
    EXPECT_TRUE(fs::is_fifo(dir / "prefs.json.corrupt"));

    fs::create_symlink("/dev/zero", File());
    capture.Clear();
    Prefs::Open(dir.string());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find("a device, not a regular file"), std::string::npos)
        << capture.lines()[0].text;
    Prefs::SetInt("LevelIndex", 1);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"LevelIndex", 1}}));
}

TEST_F(PrefsTest, KillBetweenWriteAndRenameKeepsTheOldValues) {
    Prefs::Open(dir.string());
    Prefs::SetInt("LevelIndex", 3);
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadText(File());

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        engine::PrepareTemporary(File().string(), R"({"LevelIndex": 4})");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(ReadText(File()), before);
    std::vector<fs::path> stale = TemporariesIn(dir);
    ASSERT_EQ(stale.size(), 1u) << "the child died before it had prepared the new contents";
    EXPECT_EQ(ReadText(stale[0]), R"({"LevelIndex": 4})");

    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 3);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(TemporariesIn(dir).empty());
}

// A second game on the folder of a running one says so, plays with its values in memory and
// writes nothing, and leaves the running game's temporary alone; once the folder is free again,
// the next game to open it owns it and clears what is stale.
TEST_F(PrefsTest, ASecondGameOnARunningGamesFolderSaysSoAndSavesNothing) {
    Prefs::Open(dir.string());
    Prefs::SetInt("LevelIndex", 3);
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadText(File());
    const fs::path inFlight = dir / "prefs.json.tmp-owner";
    WriteText(inFlight, R"({"LevelIndex": 4})");

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        engine::Log::Capture capture;
        Prefs::Open(dir.string());
        const bool said = capture.lines().size() == 1 &&
                          capture.lines()[0].text.find("Another game is running on the data folder " +
                                                       dir.string()) != std::string::npos;
        Prefs::SetInt("LevelIndex", 9);
        Prefs::Flush();
        const bool played = Prefs::GetInt("LevelIndex") == 9 && capture.lines().size() == 1;
        ::_exit(said && played ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second game did not say so, once";
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_TRUE(fs::exists(inFlight)) << "the running game's temporary was removed under it";

    engine::Log::Capture capture;
    Prefs::Open(dir.string());  // this process again, as the folder's only game
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(TemporariesIn(dir).empty());
    Prefs::SetInt("LevelIndex", 5);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"LevelIndex", 5}}));
}

TEST_F(PrefsTest, FailedWriteKeepsValuesInMemoryAndRetriesOnTheNextFlush) {
    // Permissions cannot stop root, so the directory is made unwritable by a regular file in its place.
    fs::create_directories(root);
    WriteText(root / "blocker", "");
    dir = root / "blocker" / "data";

    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    EXPECT_TRUE(capture.lines().empty());
    Prefs::SetInt("LevelIndex", 4);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 4);
    EXPECT_FALSE(Prefs::Flush());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(capture.lines()[0].text.find(File().string()), std::string::npos) << capture.lines()[0].text;
    EXPECT_NE(capture.lines()[0].text.find("Not a directory"), std::string::npos) << capture.lines()[0].text;

    capture.Clear();
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(capture.lines().size(), 1u);

    fs::remove(root / "blocker");
    Prefs::SetInt("LevelIndex", 4);  // unchanged, but the file still lags behind
    EXPECT_TRUE(Prefs::Pending());
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"LevelIndex", 4}}));
    EXPECT_TRUE(Prefs::Save());
}

// A host that copies the file somewhere lasting (the browser's storage) hears of every write
// that reached the file, and only of those, with the new contents already in place.
std::string* writtenContents = nullptr;
// Plain globals, because SetAfterWrite is handed an ordinary function that cannot carry state. The
// counter is never reset, so its expected values count from the start of the process.
int writes = 0;
void CopyWritten() {
    ++writes;
    // Reads the file during the callback, which shows that the new contents are in place by the
    // time the host hears of them.
    if (writtenContents) *writtenContents = ReadText(Prefs::FilePath());
}

TEST_F(PrefsTest, TheHostHearsOfEveryWriteThatReachedTheFile) {
    fs::create_directories(root);
    WriteText(root / "blocker", "");
    std::string copied;
    writtenContents = &copied;
    Prefs::SetAfterWrite(&CopyWritten);

    Prefs::Open((root / "blocker" / "data").string());
    engine::Log::Capture quiet;
    Prefs::SetInt("LevelIndex", 1);
    EXPECT_FALSE(Prefs::Flush());  // the directory cannot be made: nothing written
    EXPECT_EQ(writes, 0);

    Prefs::Open(dir.string());
    Prefs::SetInt("LevelIndex", 2);
    EXPECT_EQ(writes, 0) << "a change alone writes nothing";
    Prefs::Flush();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(nlohmann::json::parse(copied), nlohmann::json({{"LevelIndex", 2}}));
    Prefs::SetInt("LevelIndex", 2);  // no change, no write
    Prefs::Flush();
    EXPECT_EQ(writes, 1);
    Prefs::DeleteKey("LevelIndex");
    Prefs::Flush();
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(nlohmann::json::parse(copied), nlohmann::json::object());

    Prefs::SetAfterWrite(nullptr);
    writtenContents = nullptr;
}

// Each of these runs in a fresh process (CTest), where the store has not been opened yet.
TEST_F(PrefsTest, DefaultsToXdgDataHome) {
    ::setenv("XDG_DATA_HOME", root.path().c_str(), 1);
    Prefs::SetInt("LevelIndex", 1);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::FilePath(), (root / "mergeshot" / "prefs.json").string());
    EXPECT_EQ(nlohmann::json::parse(ReadText(root / "mergeshot" / "prefs.json")),
              nlohmann::json({{"LevelIndex", 1}}));
}

TEST_F(PrefsTest, FallsBackToHomeWhenXdgDataHomeIsRelative) {
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("HOME", root.path().c_str(), 1);
    Prefs::SetInt("LevelIndex", 1);
    ASSERT_TRUE(Prefs::Flush());
    fs::path expected = root / ".local" / "share" / "mergeshot" / "prefs.json";
    EXPECT_EQ(Prefs::FilePath(), expected.string());
    EXPECT_TRUE(fs::exists(expected));
}

}  // namespace

namespace {

// A file that already holds every value is not written and synced again, one that lags behind
// after a failed write is.
TEST_F(PrefsTest, FlushWritesOnlyWhatTheFileLacks) {
    Prefs::Open(dir.string());
    Prefs::SetInt("LevelIndex", 5);
    ASSERT_TRUE(Prefs::Flush());
    fs::remove(File());
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(fs::exists(File())) << "nothing had changed since the last write";

    fs::remove_all(root);
    fs::create_directories(root);
    WriteText(root / "blocker", "");
    dir = root / "blocker" / "data";
    engine::Log::Capture capture;
    Prefs::Open(dir.string());
    Prefs::SetInt("LevelIndex", 6);
    EXPECT_FALSE(Prefs::Flush());
    fs::remove(root / "blocker");
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"LevelIndex", 6}}));
}

}  // namespace
