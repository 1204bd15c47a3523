/** @file Line probes, 2D point queries and trigger overlaps. */
#include "EngineFixture.hpp"
#include "engine/Collider.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics.hpp"

namespace quillon::engine::testing {
namespace {

// Places cubes in a headless world and checks line probes, trigger calls and 2D point queries
// against hand-computed positions. Probes and point queries are asked directly, while trigger
// calls arrive during an engine step, so those tests move or destroy a body, step, and then read
// the counts kept by Counter.
class Counter : public Component {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

class PhysicsTest : public EngineTest {
 protected:
  GameObject& cube(const char* name, Vec3 at, bool trigger = false, bool body = false) {
    auto& o = world().Create(name);
    o.transform().setPosition(at);
    auto& c = o.AddComponent<Collider>();
    // Each side reaches 1 from the centre, so a cube at x = 4 spans 3 to 5.
    c.size = {2, 2, 2};
    c.isTrigger = trigger;
    if (body) o.AddComponent<Rigidbody>();
    return o;
  }
};

TEST_F(PhysicsTest, LinecastReturnsTheNearestSolidColliderAndIgnoresTriggers) {
  cube("far", {0, 0, 6});
  cube("near", {0, 0, 3});
  // Spans z 0.5 to 2.5, in front of "near", so it would be the first hit if triggers counted.
  cube("trigger", {0, 0, 1.5f}, true);
  auto hit = Physics::Linecast({0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "near");
  // The front face of "near" is at 3 - 1 = 2.
  EXPECT_NEAR(hit->distance, 2.0f, 1e-4);
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 1.9f}));  // stops short of "near"
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOfABodyButNotOfANeighbour) {
  auto& target = cube("target", {0, 0, 0}, true);
  auto& counter = target.AddComponent<Counter>();
  cube("wall", {2, 0, 0});  // touching face, not a body
  auto& box = cube("box", {4, 0, 0}, false, true);
  engine->step();
  EXPECT_EQ(counter.enters, 0);
  box.transform().setPosition({0.5f, 0, 0});
  engine->step();
  EXPECT_EQ(counter.enters, 1);
  engine->step();
  // Staying inside is not a second enter.
  EXPECT_EQ(counter.enters, 1);
  // The box now spans x 1 to 3 and the target ends at 1, so they share a face without overlapping.
  box.transform().setPosition({2, 0, 0});  // face to face: no longer inside
  engine->step();
  EXPECT_EQ(counter.exits, 1);
}

TEST_F(PhysicsTest, DestroyedBodyLeavesWithoutAnExitCall) {
  auto& target = cube("target", {0, 0, 0}, true);
  auto& counter = target.AddComponent<Counter>();
  auto& box = cube("box", {0, 0, 0}, false, true);
  engine->step();
  ASSERT_EQ(counter.enters, 1);
  world().Destroy(box);
  engine->runFrames(2);
  EXPECT_EQ(counter.exits, 0);
}

TEST_F(PhysicsTest, PointQueryFindsTheTopmost2DCollider) {
  auto& a = world().Create("a");
  a.AddComponent<Collider>().is2D = true;
  auto& b = world().Create("b");
  b.AddComponent<Collider>().is2D = true;
  b.transform().setPosition({0.3f, 0, 0});
  // Both colliders have the same z; b, created later, is the one expected on top.
  Collider* hit = Physics::OverlapPoint2D({0.2f, 0.1f});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name, "b");
  EXPECT_EQ(Physics::OverlapPoint2D({5, 5}), nullptr);
}

}  // namespace
}  // namespace quillon::engine::testing
