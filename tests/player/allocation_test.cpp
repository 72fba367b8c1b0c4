// The hop and the flight run every frame; once the dotted line's spheres exist and the physics
// world has answered its first query, they allocate nothing.
#define MERGESHOT_DEFINE_COUNTING_ALLOCATOR
#include "support/counting_allocator.h"

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using player_test::PlayerTest;

TEST_F(PlayerTest, HopAndFlightAllocateNothing) {
    LoadLevel({{0, 1, 2}, {1, 0}, {2}});
    Frames(60);    // the line's spheres and their materials are made in its first two updates
    ShootFrom(4);  // a first shot over the board warms the physics world up
    ASSERT_GT(FramesUntil(Idle()), 0);
    Frames(2);

    test_support::AllocationWatch hop;
    Frames(120);
    EXPECT_EQ(hop.count(), 0u) << "while hopping";

    ShootFrom(4);
    test_support::AllocationWatch flight;
    Frames(30);
    EXPECT_EQ(flight.count(), 0u) << "while flying";
    EXPECT_EQ(State(), Attack());
}

}  // namespace
