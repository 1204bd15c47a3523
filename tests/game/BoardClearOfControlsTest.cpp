/** @file Every level of the real packs, in both views and both screen shapes: no board cell lies under an opaque
 * control. */
#include <algorithm>
#include <sstream>

#include "engine/Camera.hpp"
#include "engine/Input.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

struct Shape {
  int width, height;
};

[[nodiscard]] bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class BoardClearOfControlsTest : public GameSceneTest {
 protected:
  BoardClearOfControlsTest() { engine::Resources::SetRoot(std::filesystem::path(QUILLON_SOURCE_DIR) / "assets"); }

  /// Screen rectangles of every shown picture, coloured panel or label of the UI: taken from the tree,
  /// so a control added later is covered without being named here.
  std::vector<Rect> opaqueControls() {
    std::vector<Rect> out;
    for (engine::Image* image : world().FindComponents<engine::Image>()) {
      if (!image->enabled || !image->gameObject().activeInHierarchy()) continue;
      if (image->picture.empty() && image->color.a < 0.5f) continue;
      const auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
      if (!rect) continue;
      const Rect r = rect->screenRect();
      if (r.width >= engine::Input::screenWidth() && r.height >= engine::Input::screenHeight()) continue;
      out.push_back(r);
    }
    // Letters are drawn opaque: a shown label's box counts as a control of its own.
    for (engine::Text* text : world().FindComponents<engine::Text>()) {
      if (!text->enabled || text->text.empty() || text->color.a < 0.5f || !text->gameObject().activeInHierarchy())
        continue;
      if (const auto* rect = text->gameObject().GetComponent<engine::RectTransform>())
        out.push_back(rect->screenRect());
    }
    return out;
  }

  /// The screen box of one 2-unit cell from under its floor to the top of a wall or box standing on it.
  Rect cellBox(const engine::Camera& camera, Vec3 centre) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (float dy : {-1.0f, 1.0f})
      for (float dx : {-1.0f, 1.0f})
        for (float dz : {-1.0f, 1.0f}) {
          const Vec2 p = engine::ScreenQuery::WorldToScreenPoint(camera, {centre.x + dx, centre.y + dy, centre.z + dz});
          minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    // Corners touching a control's edge do not hide the cell.
    return {minX + 1, minY + 1, maxX - minX - 2, maxY - minY - 2};
  }

  /// Some cell of the standing board lies under a control, as the camera shows it now.
  bool boardUnderAControl() {
    const auto& camera = *world().Find("Main Camera")->GetComponent<engine::Camera>();
    const std::vector<Rect> controls = opaqueControls();
    const auto& rows = lc().currentLeveldatabyline;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const std::string& row = rows[static_cast<std::size_t>(r)];
      const auto first = row.find('#'), last = row.rfind('#');
      if (first == std::string::npos) continue;
      for (auto c = first; c <= last; ++c) {
        const Rect box = cellBox(camera, lc().cellPosition(r, static_cast<int>(c)));
        if (std::any_of(controls.begin(), controls.end(), [&](const Rect& k) { return overlaps(box, k); })) return true;
      }
    }
    return false;
  }

  void startBoard(int level) {
    settings->SelectedLevel = level;
    lc().StartSelectLevel();
    EXPECT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60)) << "level " << level;
  }

  /// Levels with some board cell under a control, in the current view and shape.
  std::vector<int> hiddenLevels(bool threeD) {
    std::vector<int> hidden;
    for (int level = 1; level <= 750; ++level) {
      startBoard(level);
      EXPECT_EQ(world().Find("Main Camera")->GetComponent<engine::Camera>()->orthographic, !threeD);
      if (boardUnderAControl()) hidden.push_back(level);
    }
    return hidden;
  }
};

TEST_F(BoardClearOfControlsTest, NoLevelHasABoardCellUnderAControl) {
  startLevel(1);
  for (const Shape shape : {Shape{1920, 1080}, Shape{2400, 1080}})
    for (const bool threeD : {true, false}) {
      engine::Input::setScreenSize(shape.width, shape.height);
      lc().enable3DTog->SetIsOn(threeD);  // as the player flips it; every level start then applies it
      const std::vector<int> hidden = hiddenLevels(threeD);
      std::ostringstream list;
      for (int level : hidden) list << ' ' << level;
      EXPECT_TRUE(hidden.empty()) << shape.width << "x" << shape.height << (threeD ? " 3D" : " top-down") << ": "
                                  << hidden.size() << " levels:" << list.str();
    }
}

// A window resized or a phone turned mid-level: the board is fitted again to the new shape,
// in both views, on levels that fill their free rectangle in one direction or the other.
TEST_F(BoardClearOfControlsTest, AResizeMidLevelFitsTheBoardClearOfTheControlsAgain) {
  startLevel(1);
  for (const bool threeD : {true, false}) {
    lc().enable3DTog->SetIsOn(threeD);
    for (const int level : {16, 87, 414, 520, 573, 722}) {
      engine::Input::setScreenSize(1920, 1080);
      startBoard(level);
      ASSERT_FALSE(boardUnderAControl()) << "level " << level << " at its start";
      for (const Shape shape : {Shape{2400, 1080}, Shape{1440, 1080}, Shape{1920, 1080}}) {
        engine::Input::setScreenSize(shape.width, shape.height);
        eng->step();
        EXPECT_FALSE(boardUnderAControl())
            << "level " << level << (threeD ? " 3D " : " top-down ") << shape.width << "x" << shape.height;
      }
    }
  }
  engine::Input::setScreenSize(1920, 1080);
}

// Only the camera moves: a resize during a glide leaves the figure's path and count as they
// would have been.
TEST_F(BoardClearOfControlsTest, AResizeDuringAGlideDoesNotMoveTheFigure) {
  startLevel(1);
  const auto glide = [this](bool resize) {
    engine::Input::setScreenSize(1920, 1080);
    startBoard(16);
    backend->tapKey(engine::Key::Up);
    std::vector<Vec3> path;
    for (int frame = 0; frame < 40; ++frame) {
      if (resize && frame == 8) engine::Input::setScreenSize(1440, 1080);
      if (resize && frame == 14) engine::Input::setScreenSize(2400, 1080);
      eng->step();
      path.push_back(figure().transform().position());
    }
    return std::pair{path, lc().StepsHistory};
  };
  const auto [still, stillSteps] = glide(false);
  const auto [resized, resizedSteps] = glide(true);
  ASSERT_NE(still.front(), still.back()) << "the step glides";
  EXPECT_EQ(resized, still);
  EXPECT_EQ(resizedSteps, stillSteps);
  EXPECT_FALSE(boardUnderAControl());
  engine::Input::setScreenSize(1920, 1080);
}

}  // namespace
}  // namespace quillon::testing
