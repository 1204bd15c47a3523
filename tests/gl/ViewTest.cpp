/** @file What the scene camera shows: world +x on the right, up on top, at the 3D and 2D view angles of the level
 * scene. */
#include <gtest/gtest.h>

#include "engine/Camera.hpp"
#include "engine/gl/SceneRenderer.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::engine {
namespace {

class View : public testing::EngineTest {
 protected:
  Camera& cam(Vec3 at, Vec3 euler, bool ortho) {
    GameObject& o = world().Create("Main Camera");
    auto& c = o.AddComponent<Camera>();
    c.orthographic = ortho;
    c.orthographicSize = 9;
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    return c;
  }
  // Normalised device coordinates of a world point.
  static Vec3 ndc(const Camera& c, Vec3 p) {
    Mat4 m = c.projectionMatrix(16.0f / 9.0f) * c.viewMatrix();
    Vec3 v = m.transformPoint(p);
    float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return v / w;
  }
};

// A mirrored view would show every board the wrong way round, so that the figure walking
// "right" would go left on screen.
TEST_F(View, TheBoardIsSeenTheRightWayRoundInBothViews) {
  struct Case {
    const char* name;
    Vec3 at, euler;
    bool ortho;
  };
  for (Case c : {Case{"3D", {1, -90.2f, -3.4f}, {70, 0, 0}, false}, Case{"2D", {1, -87.4f, 1}, {90, 0, 0}, true}}) {
    SCOPED_TRACE(c.name);
    Camera& camera = cam(c.at, c.euler, c.ortho);
    Vec3 centre = ndc(camera, {1, -100, 1});
    Vec3 right = ndc(camera, {5, -100, 1});
    Vec3 top = ndc(camera, {1, -100, 5});  // up the map is +z
    EXPECT_GT(right.x, centre.x + 0.1f);
    EXPECT_NEAR(right.y, centre.y, 0.05f);
    EXPECT_GT(top.y, centre.y + 0.1f);
    EXPECT_LT(std::abs(centre.x), 1);
    EXPECT_LT(std::abs(centre.y), 1);
    EXPECT_GT(centre.z, -1);  // inside the clipping range
    EXPECT_LT(centre.z, 1);
    world().Destroy(camera.gameObject());
    engine->step();
  }
}

TEST_F(View, TheSceneCameraIsTheMainCameraWhenItIsActive) {
  GameObject& other = world().Create("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(SceneRenderer::sceneCamera(world()), &second);
  Camera& main = cam({0, 0, 0}, {0, 0, 0}, false);
  EXPECT_EQ(SceneRenderer::sceneCamera(world()), &main);
  main.gameObject().SetActive(false);
  EXPECT_EQ(SceneRenderer::sceneCamera(world()), &second);
}

}  // namespace
}  // namespace quillon::engine
