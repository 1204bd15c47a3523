/** @file The line-puzzle pack player drawn by the real renderer: a stroke shows as a line of its colour. */
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/World.hpp"
#include "engine/sdl/PngFile.hpp"
#include "engine/ui/Widgets.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tests/sdl/WindowFixture.hpp"
#include "tools/line/Create.hpp"
#include "tools/line/CreateLevels.hpp"
#include "tools/line/LineFiles.hpp"
#include "tools/line/LineGrid.hpp"

namespace quillon::testing {
namespace {

using RGB = std::array<int, 3>;

int distance(RGB a, engine::Color c) {
  const int r = a[0] - static_cast<int>(c.r * 255), g = a[1] - static_cast<int>(c.g * 255),
            b = a[2] - static_cast<int>(c.b * 255);
  return r * r + g * g + b * b;
}

class LinePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path data = fs::path(QUILLON_BINARY_DIR) / "sdl-line-data";
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Application::SetDataPath(data);
    engine::Resources::SetRoot(fs::path(QUILLON_SOURCE_DIR) / "assets");
    engine::Resources::ClearCache();
    engine::Log::Clear();
    std::string why;
    auto backend = openCapture(640, 360, why);
    if (!backend) GTEST_SKIP() << "no OpenGL context here: " << why;
    capture = backend.get();
    eng = std::make_unique<engine::Engine>(std::move(backend));
    scenes::line::registerLineToolScenes();
    ASSERT_TRUE(eng->world().LoadSceneNow("CreateLevels"));
    settle();
  }
  void settle() {
    while (!capture->idle()) eng->step();
    eng->runFrames(2);
  }
  engine::Vec2 screenOf(engine::Vec3 world) {
    return engine::ScreenQuery::WorldToScreenPoint(*engine::ScreenQuery::MainCamera(), world);
  }
  RGB colourAt(const engine::RgbaImage& img, engine::Vec3 world) {
    const auto [x, y] = project(*engine::ScreenQuery::MainCamera(), world, img.width, img.height);
    EXPECT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height) << "point off the picture";
    const auto* p = img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
    return {p[0], p[1], p[2]};
  }

  engine::CaptureBackend* capture = nullptr;
  std::unique_ptr<engine::Engine> eng;
};

// Level 1's first line drawn with a finger: between every two cells of its path the picture
// turns from the empty grid to the line's own colour, the nearest of the sixteen.
TEST_F(LinePicture, AStrokeShowsAsALineOfItsColourBetweenEveryTwoCells) {
  line::CreateLevels& tool = *line::CreateLevels::control;
  const auto pack = line::LineFiles::splitLines(*engine::Resources::LoadText("LinkLevels"));
  const std::string solution = line::LineFiles::readPackLevel(pack, 1)->solution;
  const int d = tool.Dimension;
  // The first line, end point to end point: follow its colour's cells through the solved grid.
  int start = 0;
  while (!line::LineGrid::isEndPoint(solution[static_cast<std::size_t>(start)])) ++start;
  const char lower = line::LineGrid::toLower(solution[static_cast<std::size_t>(start)]);
  std::vector<int> path{start};
  for (bool more = true; more;) {
    more = false;
    for (int n : {path.back() + 1, path.back() - 1, path.back() + d, path.back() - d}) {
      if (n < 0 || n >= d * d || !line::LineGrid::checkConnected(d, path.back(), n)) continue;
      if (line::LineGrid::toLower(solution[static_cast<std::size_t>(n)]) != lower) continue;
      if (path.size() > 1 && n == path[path.size() - 2]) continue;
      path.push_back(n);
      more = !line::LineGrid::isEndPoint(solution[static_cast<std::size_t>(n)]);
      break;
    }
  }
  ASSERT_GE(path.size(), 3u);

  std::vector<engine::Vec3> middles;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const auto a = tool.cellPosition(path[i - 1]), b = tool.cellPosition(path[i]);
    middles.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
  }
  const auto before = capture->picture(eng->world());

  // Pressed on the first end point, moved over it and every cell of the line, lifted.
  std::vector<engine::Vec2> stroke{screenOf(tool.cellPosition(path.front()))};
  for (int c : path) stroke.push_back(screenOf(tool.cellPosition(c)));
  capture->touchGesture(stroke);
  settle();
  const auto after = capture->picture(eng->world());

  const auto* link = eng->world().Find(line::LineGrid::linkName(path[0], path[1]));
  ASSERT_NE(link, nullptr) << "grid after the stroke: " << tool.GameData();
  int colour = 0;
  while (line::LineGrid::colourTag(colour) != link->tag) ++colour;
  for (std::size_t i = 0; i < middles.size(); ++i) {
    const RGB was = colourAt(before, middles[i]), now = colourAt(after, middles[i]);
    EXPECT_GT(distance(now, engine::Color::rgb(was[0], was[1], was[2])), 40 * 40) << "link " << i << " not drawn";
    for (int other = 0; other < line::LineGrid::kColourCount; ++other)
      if (other != colour) {
        EXPECT_LT(distance(now, scenes::line::tagColour(colour)), distance(now, scenes::line::tagColour(other)))
            << "link " << i << " looks like colour " << other << " rather than " << colour;
      }
  }
}

// Every item the editor places looks like no other: each shows its letter or arrow, so U to Z
// and the lower-case items are told apart on the board (they once were identical squares).
TEST_F(LinePicture, EveryEditorItemShowsItsOwnMark) {
  ASSERT_TRUE(eng->world().LoadSceneNow("Create"));
  settle();
  line::Create& tool = *line::Create::control;
  tool.createSize(5);
  settle();
  const std::string_view letters = line::LineGrid::kItemLetters;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    tool.SetCreateValue(letters[i]);
    capture->tapMouse(screenOf(tool.cellPosition(static_cast<int>(i))));
    settle();
  }
  ASSERT_EQ(eng->world().Find("CreateValueText")->GetComponent<engine::Text>()->text,
            line::Create::createValueCaption(letters.back()));
  const auto img = capture->picture(eng->world());
  std::string error;
  // Kept for a look: build/sdl-line-items.png.
  (void)engine::PngFile::write(fs::path(QUILLON_BINARY_DIR) / "sdl-line-items.png", img, error);
  // Each cell's picture, a few pixels on a side around its centre, compared with every other.
  auto cellPixels = [&](int n) {
    const auto centre = tool.cellPosition(n);
    const auto [cx, cy] = project(*engine::ScreenQuery::MainCamera(), centre, img.width, img.height);
    const auto [ex, ey] =
        project(*engine::ScreenQuery::MainCamera(), {centre.x + 0.3f, centre.y, centre.z}, img.width, img.height);
    const int r = std::max(3, std::abs(ex - cx));
    std::vector<int> px;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        const auto* p = img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
        px.push_back(p[0] + p[1] + p[2] > 3 * 128 ? 1 : 0);
      }
    return px;
  };
  std::vector<std::vector<int>> cells;
  for (std::size_t i = 0; i < letters.size(); ++i) cells.push_back(cellPixels(static_cast<int>(i)));
  for (std::size_t a = 0; a < cells.size(); ++a)
    for (std::size_t b = a + 1; b < cells.size(); ++b)
      EXPECT_NE(cells[a], cells[b]) << "items " << letters[a] << " and " << letters[b] << " look the same";
}

}  // namespace
}  // namespace quillon::testing
