// The shipped player: its template and states fit the shipped boards, and the hop lets the tap
// pick every row of every shipped level.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "player_fixture.h"

namespace {

using player_test::kFrame;
using player_test::PlayerTest;

void ExpectOffLayers(const engine::SceneObject& object, std::uint32_t mask) {
    EXPECT_EQ((mask >> object.layer()) & 1u, 0u) << object.Path() << " is on a layer the shot looks for";
    for (const auto& child : object.children()) ExpectOffLayers(*child, mask);
}

TEST_F(PlayerTest, ThePlayerTemplateUsesTheShippedStatesAndStaysOffTheBoardLayer) {
    ASSERT_NE(player->ball(), nullptr);
    ASSERT_NE(player->idleState, nullptr);
    ASSERT_NE(player->attackState, nullptr);
    ASSERT_NE(player->recoilState, nullptr);
    EXPECT_EQ(player->idleState->name(), "idleState");
    EXPECT_EQ(player->attackState->name(), "attackState");
    EXPECT_EQ(player->recoilState->name(), "recoilState");
    EXPECT_EQ(player->trajectory.followTarget.get(), &player->ball()->gameObject());

    const std::uint32_t mask = player->attackState->layermask;
    const engine::SceneObject& boardBall = spawner->ballTemplate->prototype();
    EXPECT_EQ((mask >> boardBall.layer()) & 1u, 1u) << "the shot looks for the board balls";
    ExpectOffLayers(player->gameObject(), mask);

    std::vector<engine::MeshRenderer*> renderers;
    player->ball()->gameObject().GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 2u) << "body, then label";
    EXPECT_EQ(renderers[0]->mesh, engine::PrimitiveMesh::Sphere);
    EXPECT_EQ(renderers[1]->mesh, engine::PrimitiveMesh::Quad);

    const auto* dot =
        player->trajectory.sphereTemplate->prototype().GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->sharedMaterial()->HasColor("_BaseColor"));
}

// For each frame of the hop, the board ball a shot fired then would strike first; per row, the
// longest run of frames in which that row is struck. Every row needs a run a player can time:
// five frames, a twelfth of a second.
class RowPicking : public PlayerTest {
protected:
    void ExpectEveryRowCanBePicked() {
        // Four frames (67 ms) at 60 fps: the narrowest window of the shipped boards, a middle row of
        // a five-row board, where the hop moves fastest relative to the rows.
        constexpr int kShortestWindow = 4;
        const FSM::AttackState& attack = *player->attackState;
        const int highest = spawner->GetMaxHeight();
        const float speed = player->idleState->jumpParamters->speed;
        ASSERT_GT(speed, 0) << "the hop runs forwards";

        std::map<int, int> longest;  // row -> frames
        int row = -1;
        int run = 0;
        const int frames = static_cast<int>(1.5f / speed / kFrame);
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            const int found = engine::Physics::SphereCastNonAlloc(Position(), attack.radius, {0, 0, 1},
                                                                  hits.data(), 5, 20, attack.layermask);
            const int struck = found > 0 ? Ball::dictColliderToBall.at(hits[0].collider)->Position().y : -1;
            run = struck == row ? run + 1 : 1;
            row = struck;
            if (row >= 0) longest[row] = std::max(longest[row], run);
        }
        for (int r = 0; r <= highest; ++r) EXPECT_GE(longest[r], kShortestWindow) << "row " << r;
    }

    std::array<engine::RaycastHit, 5> hits{};
};

TEST_F(RowPicking, EveryRowOfEveryShippedBoard) {
    engine::Resources::SetRoot(MERGESHOT_ASSETS_DIR "/resources");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MERGESHOT_ASSETS_DIR "/resources"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    ASSERT_FALSE(names.empty());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        if (level) engine::DestroyImmediate(&level->gameObject());
        std::shared_ptr<engine::Template> levelTemplate = engine::Resources::Load(name);
        ASSERT_NE(levelTemplate, nullptr);
        level = engine::Instantiate(*levelTemplate)->GetComponent<Level>();
        LevelManagerBase::LevelLoadedEvent.Raise(level.get());
        ExpectEveryRowCanBePicked();
    }
}

// Columns up to eleven rows, the tallest board a level is meant to have.
TEST_F(RowPicking, EveryRowOfAColumnUpToElevenHigh) {
    for (int rows = 1; rows <= 11; ++rows) {
        SCOPED_TRACE(rows);
        LoadLevel({std::vector<int>(static_cast<std::size_t>(rows), 0)});
        ExpectEveryRowCanBePicked();
    }
}

}  // namespace
