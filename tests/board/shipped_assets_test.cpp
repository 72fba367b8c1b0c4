/*
 * Checks the ball assets the game ships with, from their files rather than from hand-built
 * objects. The fixture registers the component types and points the asset root at the shipped
 * folder, so a test can load a template or parameter set by its relative path. One test walks the
 * ball template's object tree, and one compares the body and label materials value by value with
 * the contrast helper. The last moves the root to test data and expects loading to throw.
 */
#include <cmath>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/ball_parameters.h"
#include "board_fixture.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace board_test {
namespace {

// Relative luminance contrast of two colours (1 to 21); large text reads from 3 up.
double Contrast(const engine::ColorRGBA& a, const engine::ColorRGBA& b) {
    auto luminance = [](const engine::ColorRGBA& c) {
        // Undoes the sRGB transfer curve before weighting, because luminance is a sum of linear
        // light. Channels are expected in 0 to 1; the small values take the straight segment of
        // the curve.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, the
    // top of the range.
    double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    // The lighter colour goes on top, so the result does not depend on argument order.
    return la > lb ? la / lb : lb / la;
}

class ShippedAssets : public ::testing::Test {
protected:
    ShippedAssets() {
        RegisterTypes();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    }
};

TEST_F(ShippedAssets, BallTemplateHasBodyThenLabelACollierAndItsVisuals) {
    auto ballTemplate = engine::Template::Load("templates/ball.json");
    const engine::SceneObject& root = ballTemplate->prototype();
    const Ball* ball = root.GetComponent<Ball>();
    ASSERT_NE(ball, nullptr);

    ASSERT_TRUE(ball->collider);
    EXPECT_EQ(&ball->collider->gameObject(), &root)
        << "hit detection reads the ball off the collider's own object";
    EXPECT_NE(dynamic_cast<const engine::SphereCollider*>(ball->collider.get()), nullptr);

    ASSERT_TRUE(ball->squash);
    ASSERT_TRUE(ball->highlight);
    EXPECT_EQ(ball->squash->gameObject().name(), "Visual");
    EXPECT_EQ(ball->squash->gameObject().parent(), &root);
    EXPECT_EQ(&ball->highlight->gameObject(), &ball->squash->gameObject());
    EXPECT_EQ(ball->squash->curve.Evaluate(0), 0) << "the rest pose";
    EXPECT_EQ(ball->squash->interpolator, 0);
    EXPECT_EQ(ball->highlight->curve.Evaluate(0), 0) << "a flash ends on the captured colour";

    // The order of this list matters: the highlight must drive the first renderer, the body, and
    // not the label.
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->gameObject().name(), "Body");
    EXPECT_EQ(renderers[1]->gameObject().name(), "Label");
    EXPECT_EQ(ball->highlight->meshRenderer.get(), renderers[0]);

    ASSERT_TRUE(ball->mergeParticles);
    ASSERT_TRUE(ball->declineParticles);
    for (const auto& effect : {ball->mergeParticles, ball->declineParticles,
                               engine::Template::Load("templates/effects/target_reached.json")}) {
        std::vector<engine::ParticleSystem*> systems;
        effect->prototype().GetComponentsInChildren(systems, true);
        ASSERT_FALSE(systems.empty()) << effect->path();
        for (const engine::ParticleSystem* system : systems)
            EXPECT_TRUE(system->destroyWhenDone && !system->loop)
                << effect->path() << ": effects end themselves";
    }
}

TEST_F(ShippedAssets, EveryValueHasADistinctBodyAndAReadableLabel) {
    auto parameters = engine::Assets::Load<BallParameters>("board/ball_parameters.json");
    ASSERT_EQ(parameters->ballMaterials.size(), 11u);
    ASSERT_EQ(parameters->labelMaterials.size(), 11u);
    // Collects exact colour triples; a repeated colour collapses into one entry, so the size check
    // after the loop fails on any duplicate.
    std::set<std::tuple<float, float, float>> bodies;
    for (std::size_t i = 0; i < 11; ++i) {
        const engine::Material& body = *parameters->ballMaterials[i];
        const engine::Material& label = *parameters->labelMaterials[i];
        EXPECT_TRUE(body.HasColor("_BaseColor") && body.HasColor("_SColor")) << i;
        // Materials are matched to values by position, so a swapped pair in the asset shows up
        // here as the wrong number on the label.
        EXPECT_EQ(label.GetText("_Label"), std::to_string(BallParameters::powers[i]));
        const engine::ColorRGBA colour = body.GetColor("_BaseColor");
        bodies.insert({colour.r, colour.g, colour.b});
        // The bar is 4, stricter than the 3 at which large text starts to be readable.
        EXPECT_GE(Contrast(colour, label.GetColor("_BaseColor")), 4.0)
            << "value " << BallParameters::powers[i];
    }
    EXPECT_EQ(bodies.size(), 11u);
}

TEST_F(ShippedAssets, BallParametersNeedAMaterialPairForEveryValue) {
    // Replaces the root set by the fixture, so the load below finds the deliberately short asset.
    engine::Assets::SetRoot(std::string(MERGESHOT_TEST_DATA_DIR) + "/board/assets");
    try {
        engine::Assets::Load("board/short_parameters.json");
        FAIL() << "ten body materials were accepted";
    } catch (const engine::AssetError& e) {
        // The message has to name the file, the field and the count found, enough to locate the
        // mistake from the error alone.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("short_parameters.json"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("ballMaterials"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("holds 10"));
    }
}

}  // namespace
}  // namespace board_test
