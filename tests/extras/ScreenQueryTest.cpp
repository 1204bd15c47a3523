/** @file Screen points and the scene: rays agree with the camera's own matrices, touches find colliders. */
#include <gtest/gtest.h>

#include "engine/Camera.hpp"
#include "engine/Collider.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/ScreenQuery.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::engine {
namespace {

// Checks screen conversions against a separate calculation from the camera's matrices, then the
// searches for colliders and presses that build on screen points.
class ScreenQueryTest : public testing::EngineTest {
 protected:
  Camera& camera(bool ortho, Vec3 at, Vec3 euler) {
    auto& o = world().Create("Main Camera");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& c = o.AddComponent<Camera>();
    c.orthographic = ortho;
    return c;
  }
  // Where the renderer puts a world point: through the camera's view and projection.
  static Vec2 rendered(const Camera& c, Vec3 p) {
    // Multiplies the point by the combined matrix by hand, leaving out the depth row. Dividing by
    // w gives -1 to 1 across the view, which is then mapped to pixels: x / w = 0 lands at half the
    // screen width.
    float aspect = static_cast<float>(Input::screenWidth()) / static_cast<float>(Input::screenHeight());
    Mat4 vp = c.projectionMatrix(aspect) * c.viewMatrix();
    float x = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
    float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
    float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
    return {(x / w + 1) * 0.5f * static_cast<float>(Input::screenWidth()),
            (y / w + 1) * 0.5f * static_cast<float>(Input::screenHeight())};
  }
};

TEST_F(ScreenQueryTest, RaysPassThroughWhatTheRendererShowsAtThatPoint) {
  struct Case {
    bool ortho;
    Vec3 at, euler;
  };
  const Case cases[] = {
      {false, {0, 5, -10}, {20, 0, 0}},
      {false, {3, 8, 2}, {60, 35, 0}},
      {true, {0, 30, 0}, {90, 0, 0}},
      {true, {-4, 10, 6}, {45, 200, 0}},
  };
  const Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-3, 0.5f, 1}};
  for (const Case& k : cases) {
    // Each case's camera takes the same name, so the previous one is removed and given a step to
    // go first.
    world().Destroy(world().Find("Main Camera"));
    engine->step();
    Camera& c = camera(k.ortho, k.at, k.euler);
    for (Vec3 p : points) {
      Vec2 s = rendered(c, p);
      Vec2 mine = ScreenQuery::WorldToScreenPoint(c, p);
      EXPECT_NEAR(mine.x, s.x, 0.05f);
      EXPECT_NEAR(mine.y, s.y, 0.05f);
      // The ray is built from the matrix result, not from WorldToScreenPoint, so matching errors
      // in the two conversions cannot cancel out.
      Ray r = ScreenQuery::ScreenPointToRay(c, s);
      Vec3 toP = p - r.origin;
      // Takes away the part of toP along the ray and leaves the sideways miss. With toP (3, 4, 0)
      // and direction (1, 0, 0) the miss is (0, 4, 0). This needs a direction of unit length.
      Vec3 off = toP - r.direction * Vec3::dot(toP, r.direction);
      EXPECT_LT(off.magnitude(), 1e-3f) << "camera at " << k.at.toString() << " point " << p.toString();
    }
  }
}

TEST_F(ScreenQueryTest, ATouchFindsTheNearestSolidColliderUnderIt) {
  Camera& c = camera(false, {0, 10, 0}, {90, 0, 0});
  auto& low = world().Create("Low");
  low.transform().setPosition({0, 0, 0});
  low.AddComponent<Collider>();
  auto& high = world().Create("High");
  high.transform().setPosition({0, 2, 0});
  high.AddComponent<Collider>();
  auto& ghost = world().Create("Ghost");
  ghost.transform().setPosition({0, 4, 0});
  // Nearest to the camera at height 10, but a trigger, so the touch must pass through it to High.
  ghost.AddComponent<Collider>().isTrigger = true;
  engine->step();
  Vec2 centre = ScreenQuery::WorldToScreenPoint(c, {0, 0, 0});
  EXPECT_EQ(ScreenQuery::ColliderAt(centre), high.GetComponent<Collider>());
  // With High inactive the same point must reach Low at once, with no step in between.
  high.SetActive(false);
  EXPECT_EQ(ScreenQuery::ColliderAt(centre), low.GetComponent<Collider>());
  EXPECT_EQ(ScreenQuery::ColliderAt({5, 5}), nullptr);
}

TEST_F(ScreenQueryTest, APressIsCountedOnceWhetherTouchOrMouse) {
  // Some platforms report a finger as a mouse press as well. Both arrive here in one frame at one
  // point and must count as one press.
  backend->schedule([] {
    Input::touch(0, TouchPhase::Began, {10, 20});
    Input::setMouse({10, 20});
    Input::pressMouse(0);
  });
  backend->schedule([] { Input::releaseMouse(0); }, 1);
  engine->step();
  EXPECT_EQ(ScreenQuery::PressesThisFrame(), (std::vector<Vec2>{{10, 20}}));
  // Lets the scheduled mouse release through before the next tap, so that tap is a new press.
  engine->step();
  backend->tapMouse({30, 40});
  engine->step();
  EXPECT_EQ(ScreenQuery::PressesThisFrame(), (std::vector<Vec2>{{30, 40}}));
  engine->step();
  // A press belongs to the frame it began in and is not reported again.
  EXPECT_TRUE(ScreenQuery::PressesThisFrame().empty());
}

}  // namespace
}  // namespace quillon::engine
