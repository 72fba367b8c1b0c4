/*
 * Exercises balls instantiated from the template: value steps, materials, hits, the highlight and
 * the collider registry. Most tests create balls through MakeBall, act on them directly, then step
 * 1/60 s frames and read back transforms, materials or event counters. What happens inside a call
 * is checked before the next frame, and what a routine does is checked after a frame count chosen
 * from its duration. One test loads a board, because a squash that spreads needs linked
 * neighbours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "platform/log.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/transform.h"

namespace board_test {
namespace {

// The colour is read from the shared material in the parameters, so it stays the reference while a
// ball tints its own copy. The fixture's spawner must exist, as the lookup goes through
// Spawner::Instance().
engine::ColorRGBA BodyColor(int index) {
    return Spawner::Instance()
        ->parameters->ballMaterials.at(static_cast<std::size_t>(index))
        ->GetColor("_BaseColor");
}

// A ball from the shipped template, outside any board.
class LooseBallTest : public BoardTest {
protected:
    // The index is a step on the scale of values, not the value: 0 shows 2, 3 shows 16 and 10
    // shows 2048. Initialize follows Instantiate, since it gives the ball that index and the
    // matching look.
    Ball& MakeBall(int index, engine::Vec3 position = {0, 0, 0}) {
        engine::SceneObject* object =
            engine::Instantiate(*spawner->ballTemplate, position, engine::kIdentity);
        Ball& ball = *object->GetComponent<Ball>();
        ball.Initialize(index);
        return ball;
    }
    // Tests rely on the order of the result: entry 0 is the body, entry 1 the label.
    std::vector<engine::MeshRenderer*> Renderers(Ball& ball) {
        std::vector<engine::MeshRenderer*> renderers;
        ball.gameObject().GetComponentsInChildren(renderers);
        return renderers;
    }
};

TEST_F(LooseBallTest, PositionRoundsWorldZAndY) {
    struct Case {
        engine::Vec3 world;
        engine::Vec2i cell;
    };
    // World z becomes the cell's x and world y its y, while world x plays no part. The last case
    // tells rounding from truncation: z = -1.6 has to give -2 and y = 0.6 has to give 1, where
    // cutting off would give -1 and 0.
    for (const Case& c :
         {Case{{5, 2.4f, 3.6f}, {4, 2}}, Case{{-1, -0.4f, 0.49f}, {0, 0}}, Case{{0, 0.6f, -1.6f}, {-2, 1}}}) {
        Ball& ball = MakeBall(0, c.world);
        EXPECT_EQ(ball.Position(), c.cell) << c.world.y << ", " << c.world.z;
    }
}

TEST_F(LooseBallTest, GroundedOnRowZeroOrOnALinkedBall) {
    Ball& bottom = MakeBall(0, {0, 0, 0});
    Ball& middle = MakeBall(0, {0, 1, 0});
    Ball& top = MakeBall(0, {0, 2, 0});
    EXPECT_TRUE(bottom.IsGrounded());
    EXPECT_FALSE(top.IsGrounded()) << "the cell below is taken, but the links say nothing yet";
    top.SetNeighbour(Neighbour::Lower, &middle);
    EXPECT_TRUE(top.IsGrounded());
}

TEST_F(LooseBallTest, IncrementStepsOneValueAndWrapsOnlyWhenAsked) {
    Ball& ball = MakeBall(10);
    // The capture must be open before the call that logs. Its content is compared before the
    // second Increment, so it covers only the refused step at the top index.
    engine::Log::Capture log;
    spawner->parameters->Increment(ball, false);
    EXPECT_EQ(ball.index, 10);
    EXPECT_THAT(log.texts(), ::testing::ElementsAre("<color=blue>REACHED 2048 ! ! !</color>"));

    spawner->parameters->Increment(ball, true);
    EXPECT_EQ(ball.index, 0);
    EXPECT_EQ(ball.ToString(), "2");
    EXPECT_EQ(Renderers(ball)[0]->sharedMaterial(), spawner->parameters->ballMaterials[0]);
    EXPECT_EQ(Renderers(ball)[1]->sharedMaterial(), spawner->parameters->labelMaterials[0]);
}

TEST_F(LooseBallTest, ToStringIsTheValue) {
    Ball& ball = MakeBall(3);
    EXPECT_EQ(ball.ToString(), "16");
    EXPECT_EQ(spawner->parameters->GetValue(ball), 16);
    EXPECT_EQ(spawner->parameters->GetLabelMaterial(ball)->GetText("_Label"), "16");
}

TEST_F(LooseBallTest, NextValueRecoloursAndTintsTheMergeEffectWithTheNewColour) {
    Ball& ball = MakeBall(4, {0, 1, 2});
    int promoted = 0;
    ball.PromotedEvent.Add([&](Ball*) { ++promoted; });

    // The argument decides about PromotedEvent: false leaves the counter at 0, and the later call
    // with true raises the event before it returns, as no frame is stepped in between.
    ball.NextValue(false);
    EXPECT_EQ(ball.index, 5);
    EXPECT_EQ(promoted, 0);
    EXPECT_EQ(ball.highlight->mainColor(), BodyColor(5));
    EXPECT_EQ(ball.highlight->material, Renderers(ball)[0]->material()) << "the body's own copy";
    EXPECT_EQ(spawner->parameters->ballMaterials[5]->GetColor("_BaseColor"), BodyColor(5));
    engine::SceneObject* effect = scene.FindObject("MergeEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), engine::Vec3(0, 1, 2));
    EXPECT_EQ(effect->GetComponent<engine::ParticleSystem>()->startColor, BodyColor(5));

    ball.NextValue(true);
    EXPECT_EQ(promoted, 1);
}

TEST_F(LooseBallTest, MergingHitRaisesPromotedOnlyWhenItsSquashHasPlayed) {
    Ball& ball = MakeBall(2);
    std::vector<Ball*> promoted;
    ball.PromotedEvent.Add([&](Ball* b) { promoted.push_back(b); });
    ball.OnCollision(true);
    EXPECT_EQ(ball.index, 3);
    EXPECT_NE(scene.FindObject("MergeEffect"), nullptr);
    // Six frames are 0.1 s, half the squash, so the index has already changed while the event is
    // still due.
    Frames(6);  // the squash lasts 0.2 s
    EXPECT_TRUE(promoted.empty());
    Settle();
    EXPECT_THAT(promoted, ::testing::ElementsAre(&ball));
}

TEST_F(LooseBallTest, DeclinedHitOnlySquashesAQuarterAndShowsTheDeclineEffect) {
    Ball& declined = MakeBall(2, {0, 0, 0});
    // This ball gives the full-strength pose to measure against. Both hits start between the same
    // two frames, so they are at the same point of the curve and the ratio holds whatever its
    // shape.
    Ball& merged = MakeBall(2, {0, 0, 5});
    int promoted = 0;
    declined.PromotedEvent.Add([&](Ball*) { ++promoted; });
    declined.OnCollision(false);
    merged.OnCollision(true);
    EXPECT_EQ(declined.index, 2);
    engine::SceneObject* effect = scene.FindObject("DeclineEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), engine::Vec3(0, 0, 0));

    Frames(3);
    const engine::Transform& weak = declined.squash->transform();
    const engine::Transform& strong = merged.squash->transform();
    ASSERT_NE(strong.localPosition().z, 0);
    EXPECT_FLOAT_EQ(weak.localPosition().z, strong.localPosition().z / 4);
    // Scale rests at 1, so the distances from 1 are compared: a strong scale of 0.8 goes with a
    // weak one of 0.95.
    EXPECT_NEAR(1 - weak.localScale().z, (1 - strong.localScale().z) / 4, 1e-5);

    Frames(20);
    EXPECT_EQ(promoted, 0);
    EXPECT_EQ(weak.localPosition(), engine::Vec3(0)) << "back at rest";
}

TEST_F(LooseBallTest, HitSquashesUpperLowerAndNextNeighbours) {
    LoadLevel({{0, 1, 2}, {3, 4}});
    Ball& hit = *At(0, 1);
    hit.OnCollision(false);
    // Four frames are about 0.067 s, inside the 0.2 s squash. The signs below show the neighbours'
    // visuals leaning towards the hit: the upper one down, the lower one up, the one in the next
    // column towards smaller z.
    Frames(4);
    EXPECT_LT(At(0, 2)->squash->transform().localPosition().y, 0);
    EXPECT_GT(At(0, 0)->squash->transform().localPosition().y, 0);
    EXPECT_LT(At(1, 1)->squash->transform().localPosition().z, 0);
    EXPECT_EQ(At(1, 0)->squash->transform().localPosition(), engine::Vec3(0)) << "not a neighbour of the hit";
}

TEST_F(LooseBallTest, HighlightFlashesFromTheNewValuesColourAndLeavesSharedMaterialsAlone) {
    Ball& ball = MakeBall(1);
    // With a linear curve the interpolator equals the elapsed share of the flash, so 0.15 s of 0.3
    // s must read 0.5.
    ball.highlight->curve = engine::Curve::Linear(0, 0, 1, 1);
    ball.NextValue(false);
    ball.highlight->DoHighlight();
    const engine::ColorRGBA start = BodyColor(2);
    EXPECT_EQ(ball.highlight->material->GetColor("_BaseColor"), start)
        << "the first step runs at once, at t = 0";

    Frames(9);  // t = 0.15 s of 0.3 s
    EXPECT_NEAR(ball.highlight->interpolator, 0.5f, 1e-4);
    const engine::ColorRGBA half = engine::Lerp(start, engine::ColorRGBA::White(), 0.5f);
    const engine::ColorRGBA shown = ball.highlight->material->GetColor("_BaseColor");
    EXPECT_NEAR(shown.r, half.r, 1e-4);
    EXPECT_NEAR(shown.g, half.g, 1e-4);
    EXPECT_NEAR(shown.b, half.b, 1e-4);
    EXPECT_EQ(spawner->parameters->ballMaterials[2]->GetColor("_BaseColor"), start);

    Frames(10);
    EXPECT_EQ(ball.highlight->interpolator, 0);
    EXPECT_EQ(ball.highlight->material->GetColor("_BaseColor"), start);
}

// The player's ball takes a new value while the player is hidden (after the winning shot, at the
// next level's load); once shown it must look like that value, not like the one before.
TEST_F(LooseBallTest, AHiddenBallTakesTheLookOfItsNewValue) {
    Ball& ball = MakeBall(0);
    engine::SceneObject& holder = scene.CreateObject("Hidden player");
    ball.transform().SetParent(&holder.transform());
    holder.SetActive(false);
    ASSERT_FALSE(ball.gameObject().activeInHierarchy());

    ball.Initialize(3);
    holder.SetActive(true);
    const std::vector<engine::MeshRenderer*> renderers = Renderers(ball);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->sharedMaterial(), spawner->parameters->ballMaterials[3]);
    EXPECT_EQ(renderers[1]->sharedMaterial(), spawner->parameters->labelMaterials[3]);
    EXPECT_EQ(ball.highlight->mainColor(), BodyColor(3));
    EXPECT_EQ(ball.highlight->material, renderers[0]->material()) << "the highlight works on the body shown";

    // A part of the ball switched off on its own is still passed over: the label goes first.
    ball.transform().Find("Visual/Body")->gameObject().SetActive(false);
    // The list was collected while the body was active, so entry 1 is still the label. It receives
    // the body material because that goes to the first renderer not switched off.
    ball.Initialize(4);
    EXPECT_EQ(renderers[1]->sharedMaterial(), spawner->parameters->ballMaterials[4]);
}

TEST_F(LooseBallTest, ColliderRegistryFollowsTheBallsLife) {
    Ball& ball = MakeBall(0);
    const engine::Collider* collider = ball.collider.get();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(Ball::dictColliderToBall.at(collider), &ball);
    EXPECT_EQ(Ball::dictColliderToBall.count(
                  spawner->ballTemplate->prototype().GetComponent<Ball>()->collider.get()),
              0u)
        << "the template's own ball is not live";

    // A second ball naming the same collider cannot take it over, nor drop it when it goes.
    auto tree = engine::SceneObject::Create("Intruder");
    // The collider is assigned while the tree is still outside the scene, so the intruder already
    // names it when scene.Add brings it in.
    tree->AddComponent<Ball>().collider = ball.collider;
    engine::SceneObject& intruder = scene.Add(std::move(tree));
    EXPECT_EQ(Ball::dictColliderToBall.at(collider), &ball);
    scene.DestroyImmediate(intruder);
    EXPECT_EQ(Ball::dictColliderToBall.at(collider), &ball);

    scene.DestroyImmediate(ball.gameObject());
    EXPECT_EQ(Ball::dictColliderToBall.count(collider), 0u);
}

}  // namespace
}  // namespace board_test
