// The feedback as a run of the executable shows it: the analytics lines in the log, the switches
// kept across launches, --mute, and what the devices were asked for.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace {

// Launches the built executable as a child process and judges it by the JSON state it dumps and by
// its log, so none of the game runs inside the test process. The launches within one test share a
// data folder, which is how a switch saved by one launch reaches the next; their order therefore
// matters. Run builds the command, waits for it to finish and returns the dump, while Path and
// LinesOf serve the logs and tap scripts that a test keeps in the same temporary folder.
class FeedbackRun : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "data"); }

    // Runs mergeshot headless on the test's one data folder and reads its state dump.
    nlohmann::json Run(const std::string& arguments, int* exitCode = nullptr) {
        const std::string state = (dir_ / "state.json").string();
        // Drops the dump of the previous launch, so a run that ends before writing its own can't
        // pass on stale results.
        std::filesystem::remove(state);
        // The arguments are pasted into a shell command as they are, so one string can hold
        // several options. Standard error joins out.txt because 2>&1 comes after the redirection.
        const std::string command = std::string(MERGESHOT_BINARY) + " --headless --data-dir " +
                                    (dir_ / "data").string() + " --state-out " + state + " " + arguments +
                                    " > " + (dir_ / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256, which WEXITSTATUS turns back into 1. Callers that pass no pointer judge the run by
        // its dump alone.
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(state);
        // Without a dump the result is a null json. Indexing it gives null, so comparisons with
        // expected values fail, while value() on such an entry throws and fails the test that way.
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> LinesOf(const std::string& file) const {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test_support::TempDir dir_{"feedback-run"};
};

TEST_F(FeedbackRun, TwoLevelsOfPlayLogTheirStartsAndTheCompletionBetween) {
    int exitCode = -1;
    Run("--autoplay --levels 2 --seed 5 --log " + Path("run.log"), &exitCode);
    ASSERT_EQ(exitCode, 0);
    std::vector<std::string> analytics;
    for (const std::string& line : LinesOf(Path("run.log")))
        if (line.find("GA event") != std::string::npos) analytics.push_back(line);
    // Levels count from 0 and the whole list is compared, so an extra or reordered line fails too.
    // Two levels give three lines: no Complete 1 is expected at the end of the run.
    const std::vector<std::string> expected{"<color=green>GA event: Start 0</color>",
                                            "<color=green>GA event: Complete 0</color>",
                                            "<color=green>GA event: Start 1</color>"};
    EXPECT_EQ(analytics, expected);
}

TEST_F(FeedbackRun, PlayAsksForTheGamesSoundsAndPulses) {
    nlohmann::json state = Run("--autoplay --levels 3 --seed 5");
    EXPECT_EQ(state["vibration"], true);
    EXPECT_EQ(state["sound"], true);
    EXPECT_EQ(state["reducedMotion"], false) << "a desktop says nothing of less motion: full motion";
    EXPECT_EQ(state["largerText"], false);
    ASSERT_TRUE(state.contains("combo"));
    // Counts by sound name. value(name, 0) reads a missing name as 0, so a sound that was not
    // asked for fails its check instead of throwing. Shots and merges only have a lower bound; the
    // counts tied to the three levels are exact, such as 3 - 1 = 2 clicks.
    const nlohmann::json& sounds = state["sounds"];
    EXPECT_GE(sounds.value("shot", 0), 3) << sounds;
    EXPECT_GE(sounds.value("merge", 0), 1) << sounds;
    EXPECT_EQ(sounds.value("target", 0), 3) << sounds;
    EXPECT_EQ(sounds.value("click", 0), 2) << "the bot pressed next level twice: " << sounds;
    EXPECT_EQ(state["haptics"].value("Success", 0), 3) << "one per completed level: " << state["haptics"];
}

TEST_F(FeedbackRun, MuteSilencesOneRunAndLeavesTheSavedSwitchAlone) {
    nlohmann::json muted = Run("--mute --autoplay --levels 1 --seed 5");
    EXPECT_EQ(muted["sound"], false);
    EXPECT_TRUE(muted["sounds"].empty()) << muted["sounds"];
    // The key must be absent, not merely 1: the muted run may not write the preference at all. The
    // second launch then shows that sound is back on in the same data folder.
    EXPECT_FALSE(muted["prefs"].contains("SoundsEnabledKey"));
    nlohmann::json next = Run("--autoplay --levels 1 --seed 5");
    EXPECT_EQ(next["sound"], true);
    EXPECT_FALSE(next["sounds"].empty());
}

// Child processes inherit the environment, so LC_ALL has to be set before the first launch; it
// takes precedence over LANG and the other LC_ variables. The first launch flips the switches by
// taps, and the second gets none, so only the data folder can carry the result over.
TEST_F(FeedbackRun, SwitchesTurnedOffInTheSettingsStayOffAfterARestart) {
    // Pixels of a 1080x1920 screen, origin bottom-left: the menu's settings button, then the
    // vibration, sound, music, reduced-motion, larger-text and language buttons of the settings panel.
    ::setenv("LC_ALL", "C.UTF-8", 1);  // a system that names none of the game's languages: English
    // Each tap is a down and, one frame later, an up. The positions are fixed pixels, so moving a
    // button in the layout means changing them here. The temporary stream closes at the end of the
    // statement, so the file is complete before the launch reads it.
    std::ofstream(Path("taps.json")) << R"([
        {"frame": 10, "type": "down", "x": 952, "y": 1765}, {"frame": 11, "type": "up"},
        {"frame": 60, "type": "down", "x": 250, "y": 1154}, {"frame": 61, "type": "up"},
        {"frame": 80, "type": "down", "x": 540, "y": 1154}, {"frame": 81, "type": "up"},
        {"frame": 100, "type": "down", "x": 830, "y": 1154}, {"frame": 101, "type": "up"},
        {"frame": 120, "type": "down", "x": 250, "y": 978}, {"frame": 121, "type": "up"},
        {"frame": 140, "type": "down", "x": 540, "y": 978}, {"frame": 141, "type": "up"},
        {"frame": 150, "type": "down", "x": 830, "y": 978}, {"frame": 151, "type": "up"}
    ])";
    // The frame count has to exceed the last scripted frame, 151, or the final taps would not be
    // played.
    nlohmann::json first = Run("--frames 160 --input " + Path("taps.json"));
    // Stops here if the panel isn't open, since the checks below would then fail only as a
    // consequence.
    ASSERT_EQ(first["gameState"], "Settings") << first;
    EXPECT_EQ(first["vibration"], false);
    EXPECT_EQ(first["sound"], false);
    // Preferences hold the switches as the numbers 0 and 1, while the top level of the dump
    // reports them as booleans.
    EXPECT_EQ(first["prefs"]["VibroEnabled"], 0);
    EXPECT_EQ(first["prefs"]["SoundsEnabledKey"], 0);
    EXPECT_EQ(first["prefs"]["MusicEnabledKey"], 0);
    EXPECT_EQ(first["music"]["enabled"], false);
    EXPECT_EQ(first["reducedMotion"], true) << "the one switch that starts off, turned on";
    EXPECT_EQ(first["prefs"]["ReducedMotionKey"], 1);
    EXPECT_EQ(first["largerText"], true);
    EXPECT_EQ(first["prefs"]["LargerTextKey"], 1);
    EXPECT_EQ(first["language"], "es") << "one step on from English";
    EXPECT_EQ(first["prefs"]["LanguageKey"], 1);

    nlohmann::json second = Run("--autoplay --levels 1 --seed 5");
    EXPECT_EQ(second["vibration"], false);
    EXPECT_EQ(second["sound"], false);
    // Play normally asks for sounds and pulses, so empty counts after a completed level show that
    // the saved switches were obeyed.
    EXPECT_TRUE(second["sounds"].empty()) << second["sounds"];
    EXPECT_TRUE(second["haptics"].empty()) << second["haptics"];
    EXPECT_EQ(second["music"]["enabled"], false);
    EXPECT_EQ(second["music"]["playing"], false);
    EXPECT_EQ(second["reducedMotion"], true);
    EXPECT_EQ(second["largerText"], true) << "applied from the start, the settings unopened";
    EXPECT_EQ(second["language"], "es");
    EXPECT_EQ(second["gameState"], "LevelComplete") << "a level played and won with less motion";
}

TEST_F(FeedbackRun, TheMusicPlaysFromTheStartUntilItsSwitchIsTurnedOff) {
    nlohmann::json first = Run("--autoplay --levels 2 --seed 5");
    EXPECT_EQ(first["music"]["enabled"], true) << first["music"];
    EXPECT_EQ(first["music"]["playing"], true);
    // Two levels but a count of 1: going on to the next level must not ask for the music again.
    EXPECT_EQ(first["sounds"].value("music", 0), 1) << "asked for once, looping: " << first["sounds"];
    EXPECT_FALSE(first["prefs"].contains("MusicEnabledKey")) << "nothing stored until the switch is flipped";

    // The settings button, then the music button of the settings panel (1080x1920 pixels).
    std::ofstream(Path("music.json")) << R"([
        {"frame": 10, "type": "down", "x": 952, "y": 1765}, {"frame": 11, "type": "up"},
        {"frame": 60, "type": "down", "x": 830, "y": 1154}, {"frame": 61, "type": "up"}
    ])";
    nlohmann::json off = Run("--frames 90 --input " + Path("music.json"));
    ASSERT_EQ(off["gameState"], "Settings") << off;
    EXPECT_EQ(off["music"]["playing"], false);
    EXPECT_EQ(off["sound"], true) << "the sound switch is left alone";
    EXPECT_EQ(off["prefs"]["MusicEnabledKey"], 0);
    nlohmann::json next = Run("--autoplay --levels 1 --seed 5");
    EXPECT_EQ(next["music"]["playing"], false);
    EXPECT_EQ(next["sounds"].value("music", 0), 0) << next["sounds"];
    // Shots are still heard, which tells music switched off from everything being silent.
    EXPECT_GE(next["sounds"].value("shot", 0), 1) << next["sounds"];
}

}  // namespace
