/*
 * Runs a scene for three frames and expects its component to get one Update per frame.
 */
#include <gtest/gtest.h>
#include "platform/scene.h"
#include "platform/time.h"
using namespace engine;
struct Counter : Component { int updates = 0; void Update() override { ++updates; } };
TEST(Smoke, Updates) { Scene s; auto& o = s.CreateObject("a"); auto& c = o.AddComponent<Counter>(); s.Run(3, 1/60.f); EXPECT_EQ(c.updates, 3); }
