/** @file LineToolScenesTest.cpp The line tools' scenes built on the headless back end and driven by touches, clicks and
 * buttons. */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Application.hpp"
#include "engine/Collider.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "settings/Settings.hpp"
#include "tools/line/Auto.hpp"
#include "tools/line/AutoCreatePipeLineLevels.hpp"
#include "tools/line/AutoGenerateLevel.hpp"
#include "tools/line/Create.hpp"
#include "tools/line/CreateLevels.hpp"
#include "tools/line/GenBestMoveData_Run.hpp"
#include "tools/line/LineFiles.hpp"
#include "tools/line/ModifyLevels.hpp"
#include "tools/line/PointerQuery.hpp"
#include "tools/line/SelectLevelbyRule.hpp"

namespace quillon::line {
namespace {

// Loads each line-tool scene on the headless back end, drives it with clicks, mouse taps and
// finger strokes, and checks the grid text, labels, log and written files. The fixture points the
// data folder at a scratch directory and load() builds a new engine for a scene. The input helpers
// queue their input and then run frames through settle(), so results can be read as soon as they
// return. Data path, resource root, log and the tools' control pointers are global, which is why
// the fixture sets the first three afresh for each test.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The cells of the line from end point `start` in a solved grid, in order, start included:
/// a walk through every cell of its colour that ends on the other end point.
std::vector<int> linePath(const std::string& solved, int d, int start) {
  // End points are upper case and the cells between them lower case, so both are compared in lower
  // case. For "AaaA" the total is 4.
  const char lower = LineGrid::toLower(solved[static_cast<std::size_t>(start)]);
  const auto total = std::count_if(solved.begin(), solved.end(), [&](char c) { return LineGrid::toLower(c) == lower; });
  std::vector<int> path{start};
  std::vector<bool> used(solved.size(), false);
  used[static_cast<std::size_t>(start)] = true;
  std::function<bool(int)> walk = [&](int cur) {
    // Once the path holds every cell of the colour it counts only if it stops on an end point.
    // Otherwise the walk backs up and tries another way.
    if (static_cast<long>(path.size()) == total) return LineGrid::isEndPoint(solved[static_cast<std::size_t>(cur)]);
    for (int n : {cur + 1, cur - 1, cur + d, cur - d}) {
      // The range test must come first: checkConnected alone accepts -1 as a neighbour of cell 0,
      // and the index into used would then be out of bounds. checkConnected in turn refuses row
      // wraps, such as 3 to 4 in a 4x4 grid.
      if (n < 0 || n >= d * d || !LineGrid::checkConnected(d, cur, n) || used[static_cast<std::size_t>(n)]) continue;
      if (LineGrid::toLower(solved[static_cast<std::size_t>(n)]) != lower) continue;
      // The other end point may only be the last cell. With a total of 4 it is skipped until the
      // path already holds 3 cells.
      if (LineGrid::isEndPoint(solved[static_cast<std::size_t>(n)]) && static_cast<long>(path.size()) + 1 != total)
        continue;
      used[static_cast<std::size_t>(n)] = true;
      path.push_back(n);
      if (walk(n)) return true;
      // Undoes the step after a dead end, so that another route may still use this cell.
      path.pop_back();
      used[static_cast<std::size_t>(n)] = false;
    }
    return false;
  };
  // An empty result means that no such walk exists. A found path always holds at least the start.
  return walk(start) ? path : std::vector<int>{};
}

class LineToolScene : public ::testing::Test {
 protected:
  LineToolScene() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("quillon-line-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
    engine::Application::SetDataPath(scratch / "data");
    engine::Resources::SetRoot(std::filesystem::path(QUILLON_SOURCE_DIR) / "assets");
    // Texts cached under another root would otherwise be served to this test.
    engine::Resources::ClearCache();
    engine::Log::Clear();
    engine::Log::SetMuted(true);
    scenes::line::registerLineToolScenes();
  }
  ~LineToolScene() override {
    // The engine goes first, while its data folder still exists and the log is still muted.
    eng.reset();
    engine::Log::SetMuted(false);
    std::filesystem::remove_all(scratch);
  }

  void load(const std::string& scene) {
    eng.reset();  // one engine at a time
    auto b = std::make_unique<engine::HeadlessBackend>();
    // The engine takes ownership in the next line, so this plain pointer is kept for queuing
    // input. It is valid only until the next load() or the end of the fixture.
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    ASSERT_TRUE(eng->world().LoadSceneNow(scene));
    // One frame runs before load() returns, so the tests can check start-up results straight away.
    eng->step();
  }
  void settle() {
    while (!backend->idle()) eng->step();
    // Idle means only that no queued input is left. Two more frames let the scene act on the last
    // of it.
    eng->runFrames(2);
  }
  void click(const std::string& name) {
    auto* o = eng->world().Find(name);
    ASSERT_NE(o, nullptr) << name;
    // Taps the button component directly, without any hit test. Use pressUi where it matters what
    // lies under the finger.
    o->GetComponent<engine::Button>()->Tap();
    settle();
  }
  engine::Vec2 screenOf(const LineDrawingTool& tool, int cell) {
    return engine::ScreenQuery::WorldToScreenPoint(*engine::ScreenQuery::MainCamera(), tool.cellPosition(cell));
  }
  void mouse(const LineDrawingTool& tool, int cell) {
    backend->tapMouse(screenOf(tool, cell));
    settle();
  }
  /// A finger stroke: pressed on the first cell, moved over it and every cell, lifted.
  void drag(const LineDrawingTool& tool, std::initializer_list<int> cells) {
    // The first cell enters the path twice, once as the press and once as a move, so even a
    // one-cell tap has a move over its cell.
    std::vector<engine::Vec2> path{screenOf(tool, *cells.begin())};
    for (int c : cells) path.push_back(screenOf(tool, c));
    backend->touchGesture(path);
    settle();
  }
  void tap(const LineDrawingTool& tool, int cell) { drag(tool, {cell}); }
  /// A finger press and lift on a UI object, as a real finger reaches it (through the grid's input too).
  void pressUi(const std::string& name) {
    auto* o = eng->world().Find(name);
    auto* canvas = eng->world().FindComponent<engine::Canvas>();
    ASSERT_TRUE(o && canvas) << name;
    const engine::Vec2 at = canvas->canvasToScreen(o->GetComponent<engine::RectTransform>()->rect().center());
    // Without a grid cell under the button, the press could not show that the grid ignores it, so
    // the test insists on one.
    ASSERT_TRUE(PointerQuery::cellUnder(at, {0, -1})) << "no cell below " << name;
    backend->touchGesture({at});
    settle();
  }
  [[nodiscard]] std::string label(const std::string& name) const {
    auto* o = eng->world().Find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  std::filesystem::path scratch;
  std::unique_ptr<engine::Engine> eng;
  engine::HeadlessBackend* backend = nullptr;
};

TEST_F(LineToolScene, EditorPlacesClearsDrawsAndSavesEachSolvedStroke) {
  load("Create");
  Create& tool = *Create::control;
  click("create4x4");
  EXPECT_EQ(tool.GameData(), std::string(16, '#'));
  EXPECT_NE(eng->world().Find("S15"), nullptr);

  mouse(tool, 5);  // the start value "A" places nothing
  EXPECT_EQ(eng->world().Find("D5"), nullptr);
  click("CreateValue_B");
  // Cell 5 is filled here only to be cleared further down. The pairs that remain are B on 0 and 4
  // and D on 8 and 12.
  for (int c : {0, 4, 5}) mouse(tool, c);
  click("CreateValue_D");
  for (int c : {8, 12}) mouse(tool, c);
  click("CreateValueA");
  mouse(tool, 5);  // an occupied cell is cleared whatever the palette holds
  EXPECT_EQ(eng->world().Find("D5"), nullptr);
  EXPECT_EQ(tool.GameData(), "B###B###D###D###");

  click("switchMode");
  EXPECT_EQ(label("ModeText"), "Play");
  drag(tool, {0, 1, 2, 3, 7, 6, 5, 4});
  EXPECT_FALSE(tool.popupOpen());
  // The first stroke covers 8 of the 16 cells: one line of two is complete after one move, so
  // nothing is saved and no popup opens yet.
  EXPECT_EQ(label("Linestext"), "lines:1/2     moves: 1");
  drag(tool, {8, 9, 10, 11, 15, 14, 13, 12});
  EXPECT_TRUE(tool.popupOpen());
  EXPECT_NE(eng->world().Find("Line3-7"), nullptr);
  EXPECT_EQ(eng->world().Find("Line3-7")->tag, "red");
  EXPECT_EQ(slurp(scratch / "data/Varnex.data"), "\nLevel 1\nBbbbBbbbDdddDddd\n\n");
  EXPECT_TRUE(tool.CompletedSign->activeSelf());
  pressUi("CloseLevelCompleted");  // neither saves again nor reopens
  EXPECT_FALSE(tool.popupOpen());
  EXPECT_EQ(slurp(scratch / "data/Varnex.data"), "\nLevel 1\nBbbbBbbbDdddDddd\n\n");
  // popupOpen() turns false at once, but the sign object is expected to be inactive only after
  // these frames.
  eng->runFrames(40);
  EXPECT_FALSE(tool.CompletedSign->activeSelf());

  // Every touch that ends on a solved grid appends again, even one that met no cell.
  backend->touchGesture({{2, 2}});
  settle();
  click("WriteFile2");
  // Three blocks in order: the solving stroke, the touch that met no cell, and the button, which
  // writes "Solution" where the strokes write "Level". The number stays 1 throughout.
  EXPECT_EQ(slurp(scratch / "data/Varnex.data"),
            "\nLevel 1\nBbbbBbbbDdddDddd\n\n\nLevel 1\nBbbbBbbbDdddDddd\n\n\nSolution 1\nBbbbBbbbDdddDddd\n\n");
}

TEST_F(LineToolScene, EditorItemsKeepTheirLettersAndBlockLines) {
  load("Create");
  Create& tool = *Create::control;
  click("create5x5");
  click("CreateValue_U");
  mouse(tool, 1);
  click("CreateValue_b");
  mouse(tool, 2);
  // Item letters keep the case they were chosen in, so "U" and "b" stand side by side in the grid
  // text.
  EXPECT_EQ(tool.GameData().substr(0, 5), "#Ub##");
  EXPECT_EQ(tool.GameData().size(), 25u);
  // A second size command starts afresh: the squares are named from 0 again.
  click("create4x4");
  EXPECT_EQ(tool.GameData(), std::string(16, '#'));
  // The 5x5 grid had squares up to S24. S16 would be the first one left over in a grid whose last
  // square is S15, and D1 would be the old item.
  EXPECT_EQ(eng->world().Find("S16"), nullptr);
  EXPECT_EQ(eng->world().Find("D1"), nullptr);
  mouse(tool, 3);  // the palette still holds "b"
  EXPECT_NE(eng->world().Find("D3"), nullptr);
  EXPECT_EQ(tool.GameData()[3], 'b');
}

TEST_F(LineToolScene, AFailedSaveOpensNoPopup) {
  load("Create");
  Create& tool = *Create::control;
  engine::Application::SetDataPath(scratch / "missing" / "deeper");
  // The path must be free before the next line, since an output stream cannot open a folder. With
  // a plain file in place of the parent folder, opening the save file below it has to fail.
  std::filesystem::remove_all(scratch / "missing");
  std::ofstream(scratch / "missing") << "a file where the folder should be";
  click("create4x4");
  click("CreateValue_B");
  for (int c : {0, 4}) mouse(tool, c);
  click("CreateValue_D");
  for (int c : {8, 12}) mouse(tool, c);
  click("switchMode");
  drag(tool, {0, 1, 2, 3, 7, 6, 5, 4});
  drag(tool, {8, 9, 10, 11, 15, 14, 13, 12});
  // The grid itself counts as solved. The popup stays shut because it depends on the save
  // succeeding as well.
  EXPECT_TRUE(tool.board.summary().solved());
  EXPECT_FALSE(tool.popupOpen());
  EXPECT_FALSE(tool.CompletedSign->activeSelf());
  EXPECT_TRUE(engine::Log::Contains("cannot open"));
}

TEST_F(LineToolScene, VariantPlacesEndPointsByTouchOnSquaresOnly) {
  load("Auto");
  Auto& tool = *Auto::control;
  click("create4x4");
  click("CreateValueC");
  tap(tool, 0);
  tap(tool, 3);
  EXPECT_EQ(tool.GameData().substr(0, 4), "C##C");
  tap(tool, 3);  // clears
  EXPECT_EQ(tool.GameData().substr(0, 4), "C###");
  // An object with another tag over cell 3 takes the touch: nothing happens.
  engine::GameObject& cover = eng->world().Create("X3");
  cover.transform().setPosition(tool.cellPosition(3));
  auto& c = cover.AddComponent<engine::Collider>();
  c.is2D = true;
  settle();
  tap(tool, 3);
  EXPECT_EQ(tool.GameData().substr(0, 4), "C###");
  // The same tap works once the cover is gone, which shows that the cover and not the cell had
  // stopped it.
  eng->world().Destroy(cover);
  settle();
  tap(tool, 3);
  EXPECT_EQ(tool.GameData().substr(0, 4), "C##C");
}

TEST_F(LineToolScene, VariantAppendsTheSolvedGrid) {
  load("Auto");
  Auto& tool = *Auto::control;
  click("create4x4");
  const char letters[] = {'A', 'B', 'C', 'D'};
  for (int row = 0; row < 4; ++row) {
    click(std::string("CreateValue") + letters[row]);
    // Each row gets a colour of its own with end points in its first and last column: row 2 uses
    // cells 8 and 11.
    tap(tool, row * 4);
    tap(tool, row * 4 + 3);
  }
  click("switchMode");
  for (int row = 0; row < 4; ++row) drag(tool, {row * 4, row * 4 + 1, row * 4 + 2, row * 4 + 3});
  EXPECT_TRUE(tool.popupOpen());
  // Only the fourth stroke solves the grid, so there is one block. Unlike the editor's, it has no
  // heading line.
  EXPECT_EQ(slurp(scratch / "data/LineLevelData.data"), "\nAaaABbbBCccCDddD\n\n");
}

TEST_F(LineToolScene, PackPlayerBuildsPlaysAndStepsLevels) {
  load("CreateLevels");
  CreateLevels& tool = *CreateLevels::control;
  // The pack is read here a second time, apart from the scene, to supply the expected grid and
  // solution.
  const auto pack = LineFiles::splitLines(*engine::Resources::LoadText("LinkLevels"));
  const auto level1 = *LineFiles::readPackLevel(pack, 1);
  EXPECT_EQ(tool.GameData(), level1.gridText());
  EXPECT_EQ(label("Titletext"), "Level 1");
  EXPECT_EQ(label("Dimensiontext"), "5x5");
  EXPECT_EQ(label("Linestext"), "lines:0/4     moves: 0");
  EXPECT_FALSE(tool.popupOpen());

  // Draw the stored solution, one line at a time, from each line's first end point.
  const std::string solution = level1.solution;
  const int d = tool.Dimension;
  for (int start = 0; start < d * d; ++start) {
    const char letter = solution[static_cast<std::size_t>(start)];
    // Each upper-case letter occurs at both ends of its line, so only its first position starts a
    // stroke. In "AaaA" cell 0 is taken and cell 3 is skipped, and no line is drawn twice.
    if (!LineGrid::isEndPoint(letter) || solution.find(letter) != static_cast<std::size_t>(start)) continue;
    const auto cells = linePath(solution, d, start);
    ASSERT_FALSE(cells.empty()) << letter;
    std::vector<engine::Vec2> path{screenOf(tool, start)};
    for (int c : cells) path.push_back(screenOf(tool, c));
    backend->touchGesture(path);
    settle();
  }
  EXPECT_EQ(tool.GameData(), solution);
  EXPECT_TRUE(tool.popupOpen());

  // Closing the popup with a press on its button leaves the grid under the button alone,
  // and lifting the finger there does not run the completion (and open the popup) again.
  pressUi("CloseLevelCompleted");
  EXPECT_FALSE(tool.popupOpen());
  EXPECT_EQ(tool.GameData(), solution);

  // Each of these buttons loads the scene afresh, so the reference taken at the top must not be
  // used from here on. The selection stops at both ends: going back from 1 stays at 1, and going
  // on from 50 stays at 50.
  click("PreviousLevel");
  EXPECT_EQ(Settings::control->SelectedLevel, 1);
  EXPECT_EQ(label("Titletext"), "Level 1");
  EXPECT_FALSE(CreateLevels::control->popupOpen());  // a fresh load
  Settings::control->SelectedLevel = 50;
  click("NextLevel");
  EXPECT_EQ(Settings::control->SelectedLevel, 50);
  EXPECT_EQ(label("Titletext"), "Level 50");
  EXPECT_EQ(label("Dimensiontext"), "9x9");
}

TEST_F(LineToolScene, CheckerReportsBadLevelsAndGeneratorWritesItsFirstGrids) {
  const auto assets = scratch / "assets";
  std::filesystem::create_directories(assets);
  // Level 1 is Aa over Aa, one line through cells 0, 1, 3, 2. Level 2 has its ends on opposite
  // corners, and no line between those covers all four cells. Level 4 leaves a cell empty.
  std::ofstream(assets / "LinkLevels7x7.txt") << "Level 1\nAaAa\nLevel 2\nAaaA\nLevel 4\nAa#A\n";
  // The root and the cache must change before load(), because the check runs while the scene
  // starts.
  engine::Resources::SetRoot(assets);
  engine::Resources::ClearCache();
  load("AutoGenerateLevel");
  // Level 3 has no heading and repeats level 2; levels 5 on repeat level 4.
  EXPECT_FALSE(engine::Log::Contains("Level 1 : Bad"));
  EXPECT_TRUE(engine::Log::Contains("Level 2 : Bad"));
  EXPECT_TRUE(engine::Log::Contains("Level 3 : Bad"));
  EXPECT_TRUE(engine::Log::Contains("Level 120 : Bad"));
  EXPECT_TRUE(engine::Log::Contains("Done!!"));
  auto* tool = eng->world().FindComponent<AutoGenerateLevel>();
  EXPECT_EQ(tool->check.Dimension, 2);  // left at the width of the last level examined

  tool->optionsPerFrame = 100000;
  click("GenLevels");
  EXPECT_EQ(tool->check.Dimension, 4);
  // One frame may accept several grids, so the count can pass 3. What follows therefore uses the
  // count actually reached.
  eng->runUntil([&] { return tool->levelnumber() >= 3; }, 2000);
  ASSERT_GE(tool->levelnumber(), 3);
  GridEnumerator reference;
  std::vector<std::string> expected;
  reference.onAccepted = [&](int n, std::string_view g) {
    for (const auto& l : LineFiles::generatorEntry(n, g)) expected.push_back(l);
    // Returning false ends the reference run at the same number of grids. With a count of 3, grids
    // 1 and 2 return true and grid 3 stops it.
    return n < tool->levelnumber();
  };
  reference.runAll();
  std::string text;
  for (const auto& l : expected) text += l + "\n";
  EXPECT_EQ(slurp(scratch / "data/LinkLevels5x5New.txt"), text);
  EXPECT_TRUE(engine::Log::Contains("Place 1:0"));
  // An entry is a heading, a grid and an empty line, so index 1 is the first accepted grid.
  EXPECT_TRUE(engine::Log::Contains("Good:" + expected[1]));
}

TEST_F(LineToolScene, CommittedSolvedListPassesTheStartUpCheck) {
  load("AutoGenerateLevel");
  EXPECT_FALSE(engine::Log::Contains(": Bad"));
  EXPECT_TRUE(engine::Log::Contains("Done!!"));
  // The width of the last level examined stays behind, which shows that the list from the real
  // assets was read as 7x7 grids.
  EXPECT_EQ(eng->world().FindComponent<AutoGenerateLevel>()->check.Dimension, 7);
}

TEST_F(LineToolScene, PipeLineGeneratorWritesThirtySixFiles) {
  load("AutoCreatePipeLineLevels");
  auto* tool = eng->world().FindComponent<AutoCreatePipeLineLevels>();
  ASSERT_TRUE(eng->runUntil([&] { return tool->finished(); }, 100));
  for (int s : {0, 17, 35}) {
    const auto lines =
        LineFiles::splitLines(slurp(scratch / "data" / ("RawLevels_6x6_S" + std::to_string(s) + ".txt")));
    EXPECT_EQ(lines.size(), 10001u) << s;  // 10,000 lines and the empty text after the last line feed
  }
  const auto first = LineFiles::splitLines(slurp(scratch / "data/RawLevels_6x6_S0.txt"));
  // The letters give the order of the steps. A to F run along row 0, G to L come back along row 1,
  // M to R run along row 2, and S is cell 23, directly below R.
  EXPECT_EQ(first[0], "ABCDEFLKJIHGMNOPQR#####S############");
  // The counter starts at 1 and rises by one for each line written: 36 files of 10,000 lines leave
  // it at 360,001.
  EXPECT_EQ(tool->LevelCount, 1 + 36 * 10000);
  EXPECT_TRUE(engine::Log::Contains("Start Point:35,data=###################################A"));
  EXPECT_EQ(engine::Log::Texts().back(), "Done");
}

TEST_F(LineToolScene, TransformerWritesTheColourCounts) {
  load("ModifyLevels");
  const std::string line = slurp(scratch / "data/PellidoLevelLineData.txt");
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.front(), '{');
  EXPECT_EQ(line.substr(line.size() - 3), ",}\n");
  // Each number brings its own comma, so 120 commas stand for 120 numbers.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 120);
  EXPECT_TRUE(engine::Log::Contains("Done!!"));
  auto* tool = eng->world().FindComponent<ModifyLevels>();
  // AB over CD turned left is BD over AC.
  EXPECT_EQ(tool->RotateLeft("ABCD"), "BDAC");
  // The rotation leaves the rows of its input here, not those of its result, which would be BD and
  // AC.
  EXPECT_EQ(tool->currentLeveldatabyline, (std::vector<std::string>{"AB", "CD"}));
}

TEST_F(LineToolScene, PackCheckFindsEveryNonBlankCharacter) {
  load("GenBestMoveData_Run");
  int done = 0;
  // The comparison adds 1 for each entry that is exactly this text, so longer messages that
  // contain it do not count.
  for (const auto& t : engine::Log::Texts()) done += t == "Done!!";
  EXPECT_EQ(done, 18);
  EXPECT_FALSE(engine::Log::Contains("!=b"));

  const auto assets = scratch / "assets";
  std::filesystem::create_directories(assets);
  {
    // The inner braces close this stream, so its text is on disk before the scene is loaded.
    std::ofstream out(assets / "Levels_4x4_Easy.txt");
    // Every level takes five lines: heading, letters, two fillers and an empty line. The "x" of
    // level 7 stands at index 2, which is the location the log must name.
    for (int k = 1; k <= 80; ++k) out << "Level " << k << " x\n" << (k == 7 ? "bbxb" : "bbbb") << "\nh\ns\n\n";
    // Two line feeds split into three entries, hence the "3 lines" expected in the log.
    std::ofstream(assets / "Levels_5x5_Hard.txt") << "Level 1 x\nbb\n";
  }
  engine::Resources::SetRoot(assets);
  engine::Resources::ClearCache();
  // Without this, messages from the first load could satisfy the checks below.
  engine::Log::Clear();
  load("GenBestMoveData_Run");
  EXPECT_TRUE(engine::Log::Contains("File:Levels_4x4_Easy,Level:7,location:2!=b"));
  EXPECT_TRUE(engine::Log::Contains("File:Levels_5x5_Hard has 3 lines"));
  auto* tool = eng->world().FindComponent<GenBestMoveData>();
  EXPECT_TRUE(tool->WriteFile("1,2,3", 3, "Levels_4x4_Easy"));
  EXPECT_EQ(slurp(scratch / "data/RunBestMoveData.txt"), "Levels_4x4_Easy(3): {1,2,3}\n\n");
}

TEST_F(LineToolScene, LevelBlocksAreNumberedFromOne) {
  load("SelectLevelbyRule");
  // The total logged at start-up is the number the next block will get, so it is 1 before anything
  // is saved.
  EXPECT_TRUE(engine::Log::Contains("Done!!! Total Levels:1"));
  auto* tool = eng->world().FindComponent<SelectLevelbyRule>();
  EXPECT_TRUE(tool->SaveLevelData("Easy", "bbbb", "A##A", "AaaA"));
  EXPECT_TRUE(tool->SaveLevelData("Hard", "bbbb", "B##B", "BbbB"));
  EXPECT_EQ(slurp(scratch / "data/Levels_6x6_Entrance.txt"),
            "Level 1 Easy\nbbbb\nA##A\nAaaA\n\nLevel 2 Hard\nbbbb\nB##B\nBbbB\n\n");
  engine::Application::SetDataPath(scratch / "data" / "Levels_6x6_Entrance.txt");  // a file, not a folder
  EXPECT_FALSE(tool->SaveLevelData("x", "", "", ""));
  // Two saves moved the counter from 1 to 3. The failed one leaves it there, so no number is lost
  // from the file.
  EXPECT_EQ(tool->LevelCount, 3);
}

}  // namespace
}  // namespace quillon::line
