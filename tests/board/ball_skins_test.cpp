// The ball skins: every shipped set reads, the high-contrast one stays apart for every kind of
// colour blindness, and wearing a skin recolours the shared materials.
#include "board/ball_skins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/ball_parameters.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/type_registry.h"
#include "support/colour_measures.h"

namespace {

using engine::ColorRGBA;
using Matrix = std::array<std::array<float, 3>, 3>;

using test_support::ContrastRatio;
using test_support::DeltaE;
using test_support::Lab;
using test_support::Linear;

// How a colour looks through a colour-vision matrix applied in linear RGB, in L*a*b*.
Lab Seen(const ColorRGBA& c, const Matrix& m) {
    // The matrix works on linear light, so the channels are converted first. Its rows hold
    // negative weights and can leave the range: for pure green the protanopia row for red gives
    // 1.052583, clamped to 1, and the row for blue gives -0.048116, clamped to 0.
    const std::array<float, 3> rgb{Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0f, 1.0f);
    return test_support::LabOfLinear(out[0], out[1], out[2]);
}

// Each row of the matrix holds the weights of red, green and blue for one output channel. The rows
// below add up to 1 within rounding, so greys come through unchanged; a mistyped number would most
// likely break that sum.
struct Vision {
    const char* name;
    Matrix matrix;
};
// Machado, Oliveira and Fernandes (2009), full severity; and normal vision.
// clang-format off
const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",   {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia", {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",   {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}}},
};
// clang-format on
// In CIE76 units: two colours nobody takes for each other.
constexpr float kApart = 20;

// Each caller checks the pointer before using it, so a failed load shows as a test failure.
std::shared_ptr<BallSkins> ShippedSkins() {
    return test_support::LoadShipped<BallSkins>("board/ball_skins.json");
}

TEST(BallSkins, TheFreeHighContrastSetKeepsEveryPairOfValuesApartForEveryKindOfColourBlindness) {
    const auto skins = ShippedSkins();
    ASSERT_NE(skins, nullptr);
    ASSERT_GE(skins->Count(), 4);
    // The set is looked up by its display name, so renaming it in the shipped file fails the next
    // assertion.
    const auto set = std::find_if(skins->skins.begin(), skins->skins.end(),
                                  [](const BallSkin& s) { return s.name == "High contrast"; });
    ASSERT_NE(set, skins->skins.end());
    EXPECT_EQ(set->price, 0) << "free for everyone who needs it";
    // Each unordered pair is measured once per vision: eleven values give 55 pairs, and the four
    // visions 220 comparisons. A new colour in this set has to keep its distance in all four.
    for (const Vision& vision : kVisions)
        for (std::size_t i = 0; i < set->values.size(); ++i)
            for (std::size_t j = i + 1; j < set->values.size(); ++j)
                EXPECT_GE(DeltaE(Seen(set->values[i].body, vision.matrix),
                                 Seen(set->values[j].body, vision.matrix)),
                          kApart)
                    << "values " << BallParameters::powers[i] << " and " << BallParameters::powers[j]
                    << " under " << vision.name;
}

TEST(BallSkins, EverySkinColoursAllElevenValuesWithNumbersThatRead) {
    const auto skins = ShippedSkins();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->skins.front().price, 0) << "the first skin is worn when nothing else is";
    for (const BallSkin& skin : skins->skins) {
        // Checked before the loop, and fatally, because the index of a colour also picks the value
        // named in the message.
        ASSERT_EQ(skin.values.size(), BallParameters::powers.size()) << skin.name;
        // The label is measured against the body it is drawn on; the shade takes no part in this
        // check.
        for (std::size_t i = 0; i < skin.values.size(); ++i)
            EXPECT_GE(ContrastRatio(skin.values[i].body, skin.values[i].label), 4.5f)
                << skin.name << ", value " << BallParameters::powers[i];
    }
}

TEST(BallSkins, ASkinMissingAValueIsRefusedNamingItAndWearingOneRecoloursTheSharedMaterials) {
    BallSkins broken;
    // Ten entries, one short of the eleven values. The set is built in memory, so its load check
    // has to be called by hand.
    broken.skins.push_back({"Short", 10, std::vector<SkinValueColors>(10)});
    // Caught by hand because the text matters too: the message has to quote the name of the skin
    // at fault.
    try {
        broken.OnLoaded();
        ADD_FAILURE() << "a skin of ten values loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Short\""), std::string::npos) << e.what();
    }

    const auto skins = ShippedSkins();
    auto parameters = test_support::LoadShipped<BallParameters>("board/ball_parameters.json");
    ASSERT_TRUE(skins && parameters);
    // Apply takes an index into the skins and writes into the materials that the parameters hold.
    // Body and shade go to the ball's material, the label colour to the base colour of a separate
    // label material.
    ASSERT_TRUE(skins->Apply(1, *parameters));
    for (std::size_t i = 0; i < BallParameters::powers.size(); ++i) {
        const SkinValueColors& want = skins->skins[1].values[i];
        EXPECT_EQ(parameters->ballMaterials[i]->GetColor("_BaseColor"), want.body) << i;
        EXPECT_EQ(parameters->ballMaterials[i]->GetColor("_SColor"), want.shade) << i;
        EXPECT_EQ(parameters->labelMaterials[i]->GetColor("_BaseColor"), want.label) << i;
    }
    // Count() is one past the last index: with four skins 0 to 3 can be worn and 4 is refused, by
    // a false result and not by an exception.
    EXPECT_FALSE(skins->Apply(skins->Count(), *parameters));
}

}  // namespace
