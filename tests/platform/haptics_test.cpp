// The haptics service: what each kind feels like and what the device is asked for.
#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/haptics.h"

using namespace engine;

// Goes through the kinds other than None and checks that each has its name, a strength above 0 and
// at most 1, and a length between 0 and half a second, both ends excluded.
TEST(Haptics, EachKindHasItsOwnFeel) {
    // clang-format off
    struct Case { HapticKind kind; const char* name; };
    const Case cases[] = {
        {HapticKind::Selection, "Selection"}, {HapticKind::Success, "Success"},
        {HapticKind::Warning, "Warning"},     {HapticKind::Failure, "Failure"},
        {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
        {HapticKind::HeavyImpact, "HeavyImpact"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_STREQ(ToString(c.kind), c.name);
        const HapticPattern p = PatternOf(c.kind);
        EXPECT_GT(p.strength, 0) << c.name;
        EXPECT_LE(p.strength, 1) << c.name;
        EXPECT_GT(p.seconds, 0) << c.name;
        EXPECT_LT(p.seconds, 0.5f) << c.name << ": a pulse, not a buzz";
    }
    // Only the three impacts are ranked against each other, and strictly: equal strengths would
    // fail.
    EXPECT_LT(PatternOf(HapticKind::LightImpact).strength, PatternOf(HapticKind::MediumImpact).strength);
    EXPECT_LT(PatternOf(HapticKind::MediumImpact).strength, PatternOf(HapticKind::HeavyImpact).strength);
    EXPECT_EQ(PatternOf(HapticKind::None).strength, 0);
    // 42 is none of the kinds in the table, and a value cast from an integer must still yield a
    // printable name.
    EXPECT_STREQ(ToString(static_cast<HapticKind>(42)), "None");
}

namespace {
// Records what it is asked to play into vectors owned by the test. The service takes the backend
// over through a unique_ptr, so the test reads the results through its own vectors, which must
// outlive the installed backend.
struct SpyBackend final : HapticsBackend {
    std::vector<HapticKind>* kinds;
    std::vector<float>* seconds;
    SpyBackend(std::vector<HapticKind>* k, std::vector<float>* s) : kinds(k), seconds(s) {}
    void Play(HapticKind kind, HapticPattern pattern) override {
        kinds->push_back(kind);
        seconds->push_back(pattern.seconds);
    }
};
}  // namespace

TEST(Haptics, TheDeviceGetsTheKindsPatternAndTheServiceCountsIt) {
    std::vector<HapticKind> kinds;
    std::vector<float> seconds;
    Haptics::SetBackend(std::make_unique<SpyBackend>(&kinds, &seconds));
    Haptics::Play(HapticKind::MediumImpact);
    Haptics::Play(HapticKind::Success);
    Haptics::Play(HapticKind::MediumImpact);
    Haptics::Play(HapticKind::None);             // asks for nothing
    Haptics::Play(static_cast<HapticKind>(-3));  // out of range: nothing either
    // Counted on its own: it adds no entry to kinds, which holds exactly the three valid requests.
    Haptics::Vibrate();

    EXPECT_EQ(kinds, (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::Success,
                                              HapticKind::MediumImpact}));
    EXPECT_FLOAT_EQ(seconds[1], PatternOf(HapticKind::Success).seconds);
    const auto& counts = Haptics::RequestCounts();
    // These are exact totals, not differences, so requests made earlier in the same process must
    // not be part of them.
    EXPECT_EQ(counts[static_cast<int>(HapticKind::MediumImpact)], 2);
    EXPECT_EQ(counts[static_cast<int>(HapticKind::Success)], 1);
    EXPECT_EQ(counts[static_cast<int>(HapticKind::None)], 0);
    EXPECT_EQ(Haptics::VibrateCount(), 1);
    // The spy points at vectors local to this test, so it has to be uninstalled before they go out
    // of scope.
    Haptics::SetBackend(nullptr);
}
