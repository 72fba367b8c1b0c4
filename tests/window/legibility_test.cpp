// Every number reads on its ball and every ball reads against the backdrop behind the board:
// the shipped colours, checked with the measures designers use (the WCAG contrast ratio for text,
// the CIE76 colour difference for shapes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "board/ball.h"
#include "board/ball_parameters.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/sdl/backdrop.h"
#include "platform/type_registry.h"
#include "support/colour_measures.h"
#include "support/game_under_test.h"

namespace {

using engine::ColorRGBA;

using test_support::ColorDifference;
using test_support::ContrastRatio;

// Both tests take their colours from here, so they judge the same shipped file.
std::shared_ptr<BallParameters> Parameters() {
    return test_support::LoadShipped<BallParameters>("board/ball_parameters.json");
}

TEST(LegibilityTest, EveryLabelReadsOnItsBallFromTheLitFaceToHalfWayIntoTheShade) {
    const std::shared_ptr<BallParameters> parameters = Parameters();
    ASSERT_TRUE(parameters);
    // Value indexes run from 0 to 10. The board in the next test uses the same range, so a new
    // ball value needs a change in both places.
    ASSERT_EQ(parameters->ballMaterials.size(), 11u);
    for (std::size_t i = 0; i < parameters->ballMaterials.size(); ++i) {
        const ColorRGBA base = parameters->ballMaterials[i]->GetColor("_BaseColor");
        const ColorRGBA shade = parameters->ballMaterials[i]->GetColor("_SColor");
        // Labels pair with balls by index; at() throws if there are fewer labels than balls, where
        // [] would read past the end.
        const ColorRGBA label = parameters->labelMaterials.at(i)->GetColor("_BaseColor");
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(ContrastRatio(label, base), 4.5f) << "value index " << i << " on its lit face";
        // Halfway between the two colours: a channel of 0.8 lit and 0.4 shaded is tested at 0.6.
        // Full shade is not held to the limit.
        EXPECT_GE(ContrastRatio(label, engine::Lerp(base, shade, 0.5f)), 4.5f)
            << "value index " << i << " in half shade";
    }
}

// The backdrop behind every cell of a full board, in the shipped main scene on a phone screen:
// no ball colour melts into it.
TEST(LegibilityTest, EveryBallColourStandsOutFromTheBackdropBehindTheBoard) {
    engine::Log::SetConsoleEnabled(false);
    test_support::GameUnderTest run("legibility");
    // Six columns of 5, 5, 4, 4, 4 and 4 make the 26 balls asserted below, and every value from 0
    // to 10 appears. The level has to be written before the game starts.
    run.WriteResource("Level 1.json", R"({"name": "Level 1", "components": [{"type": "Level",
        "manualValues": true, "playerValues": [0], "info": {"target": 10, "table": [
        {"column": [0, 1, 2, 3, 4]}, {"column": [5, 6, 7, 8, 9]}, {"column": [10, 0, 1, 2]},
        {"column": [3, 4, 5, 6]}, {"column": [7, 8, 9, 10]}, {"column": [1, 3, 5, 7]}]}}]})");
    run.Start(run.UseOwnResources(run.Options()));
    {
        Game& game = run.game();
        game.Step();
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Vec2 size = engine::Input::screenSize();
        // Undoes projection and view together, to get from a screen point back into the world. The
        // camera stays put during the checks, so one inverse serves every ball.
        const engine::Mat4 inverse =
            glm::inverse(camera.projectionMatrix(size.x / size.y) * camera.viewMatrix());
        engine::Ground ground;
        std::vector<engine::MeshRenderer*> renderers;
        std::vector<Ball*> balls;
        for (const auto& root : game.scene().roots()) {
            root->GetComponentsInChildren(renderers);
            // The player's balls are not in a board cell and would upset the count of 26.
            if (root->name() != "Player") root->GetComponentsInChildren(balls);
        }
        // The floor is known by its shader, not by name. Renderers without a material are passed
        // over, and if several floors matched, the last would count.
        for (const engine::MeshRenderer* renderer : renderers)
            if (renderer->renderedMaterial() &&
                renderer->renderedMaterial()->shader == engine::Material::Shader::Floor)
                ground = engine::Backdrop::GroundOf(renderer->transform().localToWorldMatrix(),
                                                    *renderer->renderedMaterial());
        // Stops here if no floor was found, since the colours behind the balls would then be
        // worked out without one.
        ASSERT_GT(ground.radius, 0) << "the main scene has no ground";
        ASSERT_EQ(balls.size(), 26u);
        const std::shared_ptr<BallParameters> parameters = Parameters();
        for (const Ball* ball : balls) {
            const engine::Vec2 at(camera.WorldToScreenPoint(ball->transform().position()));
            // Dividing by the screen size turns pixels into fractions: x = 270 on a screen 540
            // wide becomes 0.5.
            const ColorRGBA behind = engine::Backdrop::ColorAt(camera, inverse, ground, at / size);
            // Each cell is checked against all eleven colours, not just that of the ball in it, so
            // the result does not hang on this level's layout: 26 cells by 11 colours is 286
            // checks. CIE76 is a straight distance in Lab, so differences of 10, 20 and 20 give
            // exactly 30 and just pass.
            for (std::size_t i = 0; i < parameters->ballMaterials.size(); ++i)
                EXPECT_GE(ColorDifference(parameters->ballMaterials[i]->GetColor("_BaseColor"), behind),
                          30.0f)
                    << "value index " << i << " at " << at.x << ", " << at.y;
        }
    }
}

}  // namespace
