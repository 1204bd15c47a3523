/** @file The camera and light of the level scene: the 3D camera table by board rows, the 2D view and the switch between
 * them. */
#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Input.hpp"
#include "engine/ScreenQuery.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Vec3;

/// A walled room 7 cells wide and `rows` high (the figure in its second row when there is one).
PackLevel room(int rows) {
  PackLevel level;
  for (int r = 0; r < rows; ++r) {
    if (r == 0 || r == rows - 1)
      level.rows.emplace_back("#######");
    else
      level.rows.emplace_back(r == 1 ? "#@    #" : "#     #");
  }
  if (rows == 1) level.rows = {"#@    #"};
  return level;
}

class LevelViewTest : public GameSceneTest {
 protected:
  LevelViewTest() {
    std::map<int, PackLevel> levels;
    for (int rows = 1; rows <= 16; ++rows) levels[rows] = room(rows);  // level N has N rows
    writePack(scratch / "assets", levels);
    engine::Resources::SetRoot(scratch / "assets");
  }
  /// The level scene with its board area over the whole screen: with no control in the way,
  /// the camera stands where its own table or the top-down rule puts it (the fit between the
  /// controls has a test of its own).
  void startLevel(int level) {
    GameSceneTest::startLevel(level);
    ASSERT_TRUE(lc().BoardArea);
    lc().BoardArea->stretch();
    lc().setupCamera();
    lc().CheckIs3DMode();
  }
  engine::Camera& camera() { return *world().Find("Main Camera")->GetComponent<engine::Camera>(); }
  /// Every wall cell's outer corners, floor to top, land on the screen.
  [[nodiscard]] bool boardOnScreen() {
    const auto& rows = lc().currentLeveldatabyline;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
        const Vec3 at = lc().cellPosition(r, c);
        for (float d : {-1.0f, 1.0f})
          for (float e : {-1.0f, 1.0f})
            for (float h : {-1.0f, 1.0f}) {
              const engine::Vec2 p = engine::ScreenQuery::WorldToScreenPoint(camera(), {at.x + d, at.y + h, at.z + e});
              if (p.x < -0.5f || p.y < -0.5f || p.x > engine::Input::screenWidth() + 0.5f ||
                  p.y > engine::Input::screenHeight() + 0.5f)
                return false;
            }
      }
    return true;
  }
  engine::Light& light() { return *world().Find("Directional light")->GetComponent<engine::Light>(); }
  void next(int level) {
    settings->SelectedLevel = level;
    lc().StartSelectLevel();
    ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  }
};

void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(LevelViewTest, TheThreeDCameraStandsByTheTableOfBoardRows) {
  struct Row {
    int rows;
    float height, depth;
  };
  const Row table[] = {{1, 9.8f, -3.4f},   {5, 9.8f, -3.4f},   {6, 11.0f, -3.0f},  {7, 12.6f, -4.7f},
                       {8, 13.8f, -4.3f},  {9, 15.4f, -6.0f},  {10, 16.8f, -5.8f}, {11, 18.4f, -7.5f},
                       {12, 19.6f, -7.1f}, {13, 21.2f, -9.0f}, {14, 22.8f, -8.6f}};
  startLevel(2);
  for (const Row& r : table) {
    SCOPED_TRACE(std::to_string(r.rows) + " rows");
    next(r.rows);
    // Walls from x -5 to 7: the camera looks down the middle of the board, x 1.
    expectNear(lc().camPosition, {1, -100 + r.height, r.depth});
    EXPECT_FALSE(camera().orthographic);
    expectNear(camera().transform().position(), lc().camPosition);
    EXPECT_EQ(camera().transform().eulerAngles(), Vec3(70, 0, 0));
    EXPECT_EQ(light().transform().eulerAngles(), Vec3(50, -30, 0));
    EXPECT_EQ(light().intensity, 1.0f);
  }
}

TEST_F(LevelViewTest, FiveRowsWithWallsFromMinusFiveToSevenPutTheCameraAtTheDocumentedPoint) {
  startLevel(5);
  expectNear(camera().transform().position(), {1, -90.2f, -3.4f});
}

TEST_F(LevelViewTest, BoardsOfFifteenRowsOrMoreStartFromTheCameraOfTheBoardBeforeAndBackAwayUntilTheyShow) {
  startLevel(14);
  const Vec3 fourteen = lc().camPosition;
  ASSERT_TRUE(boardOnScreen());
  for (int rows : {15, 16}) {
    next(rows);
    SCOPED_TRACE(std::to_string(rows) + " rows");
    // The fourteen-row place cuts the bottom rows off: the camera backs away from there.
    EXPECT_TRUE(boardOnScreen());
    EXPECT_GT(camera().transform().position().y, fourteen.y);
    EXPECT_EQ(camera().transform().eulerAngles(), Vec3(70, 0, 0));
    EXPECT_EQ(lc().camPosition, camera().transform().position());
  }
}

TEST_F(LevelViewTest, TwoDViewLooksStraightDownWithTheRowsFillingTheView) {
  startLevel(9);
  lc().enable3DTog->SetIsOn(false);
  EXPECT_TRUE(camera().orthographic);
  EXPECT_EQ(camera().orthographicSize, 9);
  // x between the wall bounds, the fixed height, z between the bounds (no board offset).
  const float midZ = (lc().minPositionZ + lc().maxPositionZ) * 0.5f;
  EXPECT_EQ(camera().transform().position(), Vec3(1, -87.4f, midZ));
  EXPECT_EQ(camera().transform().eulerAngles(), Vec3(90, 0, 0));
  EXPECT_EQ(light().transform().eulerAngles(), Vec3(90, 0, 0));
  EXPECT_FLOAT_EQ(light().intensity, 0.6f);
  // A wider or narrower board keeps the height; the size follows the rows.
  next(12);
  EXPECT_EQ(camera().orthographicSize, 12);
  EXPECT_EQ(camera().transform().position().y, -87.4f);
}

TEST_F(LevelViewTest, BoardsBuiltInTheTwoDViewLeaveCamPositionAndSwitchToThreeDUsesTheLastOne) {
  startLevel(5);
  const Vec3 five = lc().camPosition;
  lc().enable3DTog->SetIsOn(false);  // the 2D view is shown
  next(10);
  EXPECT_TRUE(camera().orthographic);
  EXPECT_EQ(lc().camPosition, five) << "computed only in perspective";
  lc().SwitchTo3D();
  EXPECT_FALSE(camera().orthographic);
  // From the five-row place the ten rows do not all show: the camera backs away from it.
  EXPECT_TRUE(boardOnScreen());
  EXPECT_GT(camera().transform().position().y, five.y);
  EXPECT_EQ(camera().transform().eulerAngles(), Vec3(70, 0, 0));
}

TEST_F(LevelViewTest, TurningTheThreeDSwitchOnPlacesTheCameraForTheBoardThatStands) {
  startLevel(5);
  lc().enable3DTog->SetIsOn(false);
  next(10);
  lc().enable3DTog->SetIsOn(true);
  EXPECT_FALSE(camera().orthographic);
  expectNear(camera().transform().position(), {1, -100 + 16.8f, -5.8f});
}

TEST_F(LevelViewTest, RestartAppliesTheChosenView) {
  startLevel(6);
  lc().enable3DTog->SetIsOnWithoutNotify(false);
  lc().RestartLevelCheck();
  EXPECT_TRUE(camera().orthographic);
  EXPECT_EQ(camera().orthographicSize, 6);
}

}  // namespace
}  // namespace quillon::testing
