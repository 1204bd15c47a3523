/** @file Taps on the board through the camera (walks and push paths), redo, the undoable restart, the hint and the
 * deadlock warning, on the headless level scene. */
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Application.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/ThreadTeam.hpp"
#include "game/search/HintTableBuild.hpp"
#include "tests/game/LevelLoopFixture.hpp"
#include "tests/game/search/ShippedLevels.hpp"

namespace quillon::testing {
namespace {

/// A box one push from a dead row: pushed up it stands against the top wall, away from the
/// target row for good; pushed right it is still fine.
const PackLevel kDeadRow{{"######", "#    #", "#@$ .#", "#    #", "######"}, "RR"};

/// One push right from the start leaves four boxes that no group of three gives away, so
/// before the hint table only the warning's search proves it lost.
const PackLevel kSearchLost{{"#######", "#...$ #", "#   $ #", "# @$  #", "#  $. #", "#######"},
                            "dRUrruuLDLrrdLLLUddlUU"};
/// One push up brings a box onto its target and leaves four boxes lost together, that one
/// among them.
const PackLevel kLostOnTarget{{"#######", "#. .  #", "#$$.$##", "#  $  #", "#  @. #", "#######"},
                              "lulURurrDDLUddlUluR"};

class BoardTapTest : public LevelLoopTest {
 protected:
  /// A click on the centre of a map cell as the camera shows it; frames run until the path it
  /// started is walked.
  void tapCell(int row, int column) {
    const engine::Camera* camera = engine::ScreenQuery::MainCamera();
    ASSERT_NE(camera, nullptr);
    backend->tapMouse(engine::ScreenQuery::WorldToScreenPoint(*camera, lc().cellPosition(row, column)));
    eng->step();
    eng->step();
    ASSERT_GE(framesUntil([this] { return !figure().following() && atRest(); }), 0);
  }
  [[nodiscard]] std::pair<int, int> playerCell() const {
    const rules::Cell c = LevelMove::Instance->board().player();
    return {c.row, c.column};
  }
  [[nodiscard]] bool boxAt(int row, int column) const { return LevelMove::Instance->board().hasBox({row, column}); }
  /// A fresh scene for `level` (one engine runs at a time: the old one goes first).
  void freshLevel(int level) {
    eng.reset();
    startLevel(level);
  }
  void waitForTable() {
    ASSERT_GE(framesUntil([this] { return !lc().hintTableBuilding(); }), 0);
  }
  engine::Color boxColour() {
    const auto& boxes = figure().boxes();
    return boxes.at(0).object->GetComponent<engine::MeshRenderer>()->color;
  }
};

TEST_F(BoardTapTest, ATapWalksTheShortestWayAndEachStepUndoes) {
  usePacks({{1, kOpenRoom}});
  for (const bool threeD : {true, false}) {
    SCOPED_TRACE(threeD ? "3D view" : "top view");
    freshLevel(1);
    if (!threeD) lc().enable3DTog->SetIsOn(false);
    eng->step();
    tapCell(1, 4);  // from (2,1): one step up, three right
    EXPECT_EQ(playerCell(), std::make_pair(1, 4));
    EXPECT_EQ(lc().Steps, 4);
    EXPECT_EQ(lc().StepsHistory, "URRR");
    for (int i = 0; i < 4; ++i) press(engine::Key::U);
    EXPECT_EQ(lc().Steps, 0);
    EXPECT_EQ(playerCell(), std::make_pair(2, 1));
  }
}

TEST_F(BoardTapTest, AKeyPressStopsAWalk) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  const engine::Camera* camera = engine::ScreenQuery::MainCamera();
  backend->tapMouse(engine::ScreenQuery::WorldToScreenPoint(*camera, lc().cellPosition(1, 7)));
  eng->runFrames(3);
  ASSERT_TRUE(figure().following());
  press(engine::Key::Down);
  eng->runFrames(60);
  EXPECT_FALSE(figure().following());
  EXPECT_LT(lc().Steps, 7);
  EXPECT_NE(playerCell(), std::make_pair(1, 7));
}

TEST_F(BoardTapTest, ACellOutOfReachShowsTheSignAndMovesNothing) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  tapCell(0, 4);  // a wall
  EXPECT_TRUE(lc().tapRefused);
  EXPECT_EQ(lc().Steps, 0);
  eng->runFrames(90);
  EXPECT_FALSE(lc().tapRefused);
}

TEST_F(BoardTapTest, ASwipeIsNoTap) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  const engine::Camera* camera = engine::ScreenQuery::MainCamera();
  // A swipe to the right that begins on the cell (1,4): one step right, not the walk there.
  const engine::Vec2 from = engine::ScreenQuery::WorldToScreenPoint(*camera, lc().cellPosition(1, 4));
  backend->touchGesture({from, from + engine::Vec2{150, 0}, from + engine::Vec2{300, 0}});
  eng->runFrames(60);
  EXPECT_EQ(lc().StepsHistory, "R");
  EXPECT_FALSE(figure().following());
  EXPECT_FALSE(lc().tapRefused);
}

TEST_F(BoardTapTest, ATappedBoxIsPushedToTheTappedCellInTheFewestMoves) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  const engine::Color own = boxColour();
  tapCell(2, 3);
  ASSERT_TRUE(lc().selectedBox.has_value());
  EXPECT_NE(boxColour(), own);
  tapCell(2, 2);  // round the box to its right side, then one push left: 6 moves
  EXPECT_TRUE(boxAt(2, 2));
  EXPECT_EQ(lc().Steps, 6);
  EXPECT_FALSE(lc().selectedBox.has_value());
  EXPECT_EQ(boxColour(), own);
}

TEST_F(BoardTapTest, TappingTheChosenBoxAgainLetsItGo) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  tapCell(2, 3);
  tapCell(2, 3);
  EXPECT_FALSE(lc().selectedBox.has_value());
  tapCell(1, 3);  // now a plain walk
  EXPECT_EQ(playerCell(), std::make_pair(1, 3));
  EXPECT_TRUE(boxAt(2, 3));
}

TEST_F(BoardTapTest, ABoxThatCannotGetThereShowsTheSign) {
  usePacks({{1, kDeadRow}});
  startLevel(1);
  tapCell(2, 2);
  tapCell(0, 2);  // a wall
  EXPECT_TRUE(lc().tapRefused);
  EXPECT_TRUE(boxAt(2, 2));
  EXPECT_EQ(lc().Steps, 0);
}

TEST_F(BoardTapTest, RedoPlaysUndoneStepsBackAndANewStepClearsThem) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  play("urR");
  const std::string history = lc().StepsHistory;
  press(engine::Key::U);
  press(engine::Key::U);
  EXPECT_EQ(figure().redoSteps().size(), 2u);
  press(engine::Key::Y);
  press(engine::Key::Y);
  EXPECT_EQ(lc().StepsHistory, history);
  EXPECT_EQ(lc().Steps, 3);
  press(engine::Key::Y);  // nothing left to redo
  EXPECT_EQ(lc().Steps, 3);
  press(engine::Key::U);
  play("d");
  EXPECT_TRUE(figure().redoSteps().empty());
  press(engine::Key::Y);
  EXPECT_EQ(lc().Steps, 3);
}

TEST_F(BoardTapTest, OneUndoAfterARestartBringsTheBoardBackWithItsCount) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  play("rRd");
  lc().RestartLevelCheck();
  settle();
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_TRUE(boxAt(2, 3));
  press(engine::Key::U);
  EXPECT_EQ(lc().Steps, 3);
  EXPECT_EQ(lc().StepsHistory, "RSD");
  EXPECT_TRUE(boxAt(2, 4));
  EXPECT_EQ(playerCell(), std::make_pair(3, 3));
  // A step after a restart ends what it kept.
  lc().RestartLevelCheck();
  settle();
  play("u");
  press(engine::Key::U);
  press(engine::Key::U);
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_TRUE(boxAt(2, 3));
}

TEST_F(BoardTapTest, ARestartAfterTheCompletionCannotBeUndoneIntoASecondOne) {
  usePacks({{1, kOnePush}});
  startLevel(1);
  play("R");
  ASSERT_GE(framesUntil([this] { return popupOpen(ui().Msg_LevelCompleted); }, 60 * 20), 0);
  ASSERT_FALSE(figure().RunCompleted);
  lc().RestartLevel();  // the completion popup's restart
  settle();
  EXPECT_FALSE(figure().restartUndoable());
  press(engine::Key::U);
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_TRUE(figure().RunCompleted);
}

TEST_F(BoardTapTest, TheHintAnswersFromTheTableBuiltBesideTheFrames) {
  usePacks({{1, kOpenRoom}});
  startLevel(1);
  waitForTable();
  ASSERT_TRUE(lc().hintTableReady());
  play("u");
  ASSERT_TRUE(lc().RequestHint());
  // A look-up: shown in the frame of the press, not a thread's frame later.
  EXPECT_FALSE(lc().hintPending());
  ASSERT_TRUE(lc().hintAnswer.has_value());
  EXPECT_EQ(lc().hintAnswer->verdict, search::HintAnswer::Verdict::Solvable);
  EXPECT_EQ(lc().hintAnswer->source, search::HintAnswer::Source::Table);
  EXPECT_EQ(lc().hintAnswer->movesLeft, 5);
  ASSERT_TRUE(lc().hintAnswer->next.has_value());
  EXPECT_EQ(lc().hintAnswer->next->direction, rules::Direction::Down);
  EXPECT_NE(lc().HintText->text.find("5"), std::string::npos);
  ASSERT_TRUE(lc().HintArrow);
  EXPECT_TRUE(lc().HintArrow->activeSelf());
  play("d");  // the answer was for the board before
  EXPECT_FALSE(lc().hintAnswer.has_value());
  EXPECT_FALSE(lc().HintArrow->activeSelf());
}

// Once a level's table is whole, the next level's is built on a thread within what the budget
// leaves; a player who goes on finds it there from the first frame, and a hint off the stored
// solution is a look-up at once.
TEST_F(BoardTapTest, TheNextLevelsTableIsBuiltAheadAndThereWhenThePlayerGoesOn) {
  usePacks({{1, kOnePush}, {2, kOpenRoom}});
  startLevel(1);
  waitForTable();
  ASSERT_GE(framesUntil([this] { return lc().nextTableReady(); }), 0);
  EXPECT_LT(lc().hintBudget(), search::Hint::kDefaultBytes) << "the table built ahead holds part of the budget";
  lc().NextLevel();
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  ASSERT_EQ(lc().currentLevel, 2);
  EXPECT_FALSE(lc().hintTableBuilding());
  EXPECT_TRUE(lc().hintTableReady()) << "the table built ahead is in use from the board's first frame";
  play("u");
  ASSERT_TRUE(lc().RequestHint());
  ASSERT_TRUE(lc().hintAnswer.has_value());
  EXPECT_EQ(lc().hintAnswer->source, search::HintAnswer::Source::Table);
  EXPECT_EQ(lc().hintAnswer->movesLeft, 5);
}

// The menu's choice of a level starts its table while the level scene loads; the scene goes on
// with that build when its board is that level's, and drops it for any other.
TEST_F(BoardTapTest, TheTableBegunAtTheLevelsChoiceGoesOnInItsScene) {
  if (!engine::SlicedTask<int>::kThreads) GTEST_SKIP() << "without threads the table begins with the board";
  static constexpr const char* kGoesOn = "the build begun when the level was chosen goes on";
  usePacks({{1, kOpenRoom}, {2, kOnePush}});
  LevelControl::startTableEarly(2);
  startLevel(1);
  EXPECT_FALSE(engine::Log::Contains(kGoesOn)) << "another level's build was taken";
  waitForTable();
  EXPECT_TRUE(lc().hintTableReady());

  eng.reset();
  LevelControl::startTableEarly(1);
  startLevel(1);
  EXPECT_TRUE(engine::Log::Contains(kGoesOn));
  waitForTable();
  ASSERT_TRUE(lc().hintTableReady());
  play("u");
  ASSERT_TRUE(lc().RequestHint());
  ASSERT_TRUE(lc().hintAnswer.has_value());
  EXPECT_EQ(lc().hintAnswer->source, search::HintAnswer::Source::Table);
  EXPECT_EQ(lc().hintAnswer->movesLeft, 5);
}

// A cramped level's table grows wide: the scene offers its build the program's team from the
// frames' thread, and its wide layers run on it. Without a core to spare beside the frames'
// there is no team to offer.
TEST_F(BoardTapTest, AWideTableIsBuiltOnTheSharedTeam) {
  const int threads = search::HintTableBuild::teamSize();
  if (threads < 2) GTEST_SKIP() << "one core for the build: it runs alone";
  const rules::LevelBlock& cramped = search::testing::shippedLevels()[738];  // level 739: 4 million positions
  usePacks({{1, PackLevel{cramped.rows, cramped.solution}}});
  const std::uint64_t before = engine::ThreadTeam::shared(threads)->jobs();
  startLevel(1);
  // Frames in real time: the team is offered by a frame once the build asks for it.
  for (int i = 0; i < 3000 && lc().hintTableBuilding(); ++i) {
    eng->step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  eng->step();
  ASSERT_TRUE(lc().hintTableReady());
  EXPECT_GT(engine::ThreadTeam::shared(threads)->jobs(), before) << "the build was not offered the team";
}

// Asked before the table is there, the hint is answered from the part built so far, or by
// the search towards it, with the finished table's exact count; a step meanwhile drops it.
TEST_F(BoardTapTest, AHintAskedDuringTheTableBuildGetsTheTablesAnswer) {
  usePacks({{1, kOpenRoom}});
  for (const bool stepMeanwhile : {false, true}) {
    SCOPED_TRACE(stepMeanwhile ? "a step while it waits" : "no step");
    freshLevel(1);
    ASSERT_TRUE(lc().hintTableBuilding()) << "the table is taken a frame after the board stands";
    ASSERT_TRUE(lc().RequestHint());
    if (stepMeanwhile) play("u");
    ASSERT_GE(framesUntil([this] { return !lc().hintPending(); }), 0);
    if (stepMeanwhile) {
      EXPECT_FALSE(lc().hintAnswer.has_value()) << "the answer was for the board before the step";
      continue;
    }
    ASSERT_TRUE(lc().hintAnswer.has_value());
    EXPECT_EQ(lc().hintAnswer->verdict, search::HintAnswer::Verdict::Solvable);
    EXPECT_EQ(lc().hintAnswer->movesLeft, 4);
    ASSERT_GE(framesUntil([this] { return !lc().hintTableBuilding(); }), 0);
    EXPECT_TRUE(lc().hintTableReady()) << "the question let the build go on";
  }
}

TEST_F(BoardTapTest, TheHintSpeaksTheChosenLanguage) {
  usePacks({{1, kOpenRoom}});
  struct Case {
    const char* language;
    const char* movesLeft;
  };
  for (const Case& c : {Case{"en", "\u2193  5 moves left"}, Case{"fr_FR.UTF-8", "\u2193  Encore 5 pas"},
                        Case{"ja_JP", "\u2193  \u6b8b\u308a 5 \u6b69"}}) {
    SCOPED_TRACE(c.language);
    engine::Application::SetLanguageOverride(c.language);
    freshLevel(1);
    waitForTable();
    play("u");
    lc().RequestHint();
    ASSERT_GE(framesUntil([this] { return !lc().hintPending(); }), 0);
    EXPECT_EQ(lc().HintText->text, c.movesLeft);
  }
  engine::Application::SetLanguageOverride("de");
  freshLevel(1);
  lc().TapCell(0, 0);  // a wall
  EXPECT_EQ(lc().HintText->text, "\u2715");
  play("rRRR");
  EXPECT_EQ(lc().ExportSolution(), "rRRR");
  EXPECT_EQ(lc().HintText->text, "4 Schritte kopiert");
  engine::Application::SetLanguageOverride("");
}

TEST_F(BoardTapTest, TheHintArrowsHeadPointsTheHintedWay) {
  // The figure in the middle of an open room: every direction is a first move of some level
  // drawn round it, so each arrow is seen from the same cell.
  struct Case {
    PackLevel level;
    rules::Direction way;
  };
  const std::array cases{
      Case{{{"#######", "#  .  #", "#     #", "#  $  #", "#  @  #", "#######"}, "UU"}, rules::Direction::Up},
      Case{{{"#######", "#  @  #", "#  $  #", "#     #", "#  .  #", "#######"}, "DD"}, rules::Direction::Down},
      Case{{{"#######", "#     #", "#.$@  #", "#     #", "#######"}, "L"}, rules::Direction::Left},
      Case{{{"#######", "#     #", "#  @$.#", "#     #", "#######"}, "R"}, rules::Direction::Right},
  };
  usePacks({{1, cases[0].level}, {2, cases[1].level}, {3, cases[2].level}, {4, cases[3].level}});
  for (int level = 1; level <= 4; ++level) {
    const Case& c = cases[static_cast<std::size_t>(level - 1)];
    SCOPED_TRACE(rules::solutionLetter({c.way, true}));
    freshLevel(level);
    waitForTable();
    lc().RequestHint();
    ASSERT_GE(framesUntil([this] { return !lc().hintPending(); }), 0);
    ASSERT_TRUE(lc().hintAnswer && lc().hintAnswer->next);
    ASSERT_EQ(lc().hintAnswer->next->direction, c.way);
    ASSERT_TRUE(lc().HintArrow->activeInHierarchy());

    const engine::Vec3 way = sceneStep(c.way) * 0.5f;  // one unit along the hinted way
    const engine::Vec3 from = figure().transform().position();
    const auto along = [&](engine::Vec3 p) { return (p - from).x * way.x + (p - from).z * way.z; };
    const auto across = [&](engine::Vec3 p) { return (p - from).x * way.z - (p - from).z * way.x; };
    engine::Transform* head = lc().HintArrow->transform().find("HintArrowHead");
    engine::Transform* shaft = lc().HintArrow->transform().find("HintArrowShaft");
    ASSERT_TRUE(head && shaft);
    const auto mesh = engine::Mesh::Find(head->gameObject().GetComponent<engine::MeshRenderer>()->mesh);
    ASSERT_TRUE(mesh);
    // The head's farthest corner along the way is its one tip, on the arrow's axis, ahead of
    // the shaft; its back is wider than the shaft.
    float tip = -1e9f, tipAcross = 0, backWidth = 0, shaftEnd = -1e9f;
    for (const engine::Vec3& v : mesh->vertices) {
      const engine::Vec3 world = head->localToWorld().transformPoint(v);
      if (along(world) > tip + 1e-4f) {
        tip = along(world);
        tipAcross = across(world);
      }
      backWidth = std::max(backWidth, std::abs(across(world)));
    }
    for (const engine::Vec3& v : engine::Mesh::mappedCube().vertices)
      shaftEnd = std::max(shaftEnd, along(shaft->localToWorld().transformPoint(v)));
    EXPECT_NEAR(tipAcross, 0, 1e-3f);
    EXPECT_GT(tip, shaftEnd);
    EXPECT_LE(tip, 2.0f) << "the tip reaches past the next cell";
    EXPECT_GT(backWidth, shaft->lossyScale().x / 2);
    for (const engine::Vec3& v : mesh->vertices)
      if (std::abs(across(head->localToWorld().transformPoint(v))) > 1e-3f) {
        EXPECT_LT(along(head->localToWorld().transformPoint(v)), tip - 0.1f) << "a corner beside the tip";
      }
  }
}

TEST_F(BoardTapTest, ADeadPushIsTintedTheHintCountsTheUndosAndUndoClearsIt) {
  usePacks({{1, kDeadRow}});
  for (const bool withTable : {false, true}) {
    SCOPED_TRACE(withTable ? "exact, from the table" : "patterns, before the table");
    freshLevel(1);
    if (withTable) waitForTable();
    const engine::Color own = boxColour();
    play("drU");
    ASSERT_TRUE(boxAt(1, 2));
    ASSERT_EQ(lc().deadlockBoxes.size(), 1u);
    EXPECT_EQ(lc().deadlockBoxes[0], (rules::Cell{1, 2}));
    EXPECT_NE(boxColour(), own);
    EXPECT_TRUE(lc().undoOffered());
    play("r");
    lc().RequestHint();
    ASSERT_GE(framesUntil([this] { return !lc().hintPending(); }), 0);
    ASSERT_TRUE(lc().hintAnswer.has_value());
    EXPECT_EQ(lc().hintAnswer->verdict, search::HintAnswer::Verdict::Unsolvable);
    EXPECT_EQ(lc().hintUndos, 2);
    press(engine::Key::U);
    press(engine::Key::U);
    EXPECT_TRUE(lc().deadlockBoxes.empty());
    EXPECT_EQ(boxColour(), own);
    EXPECT_FALSE(lc().undoOffered());
  }
}

TEST_F(BoardTapTest, ASolvablePushGivesNoWarning) {
  usePacks({{1, kDeadRow}});
  for (const bool withTable : {false, true}) {
    freshLevel(1);
    if (withTable) waitForTable();
    play("R");
    EXPECT_TRUE(lc().deadlockBoxes.empty());
    EXPECT_FALSE(lc().undoOffered());
    play("urrdL");
    EXPECT_TRUE(lc().deadlockBoxes.empty());
  }
}

TEST_F(BoardTapTest, APushOnlyASearchProvesLostTintsTheGroupItNamesAndOffersUndo) {
  struct Case {
    const char* name;
    int level;
    const char* push;
    std::vector<rules::Cell> group;
  } cases[] = {
      {"four boxes off target", 1, "R", {{1, 4}, {2, 4}, {3, 4}, {4, 3}}},
      {"one of them on its target", 2, "U", {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
  };
  usePacks({{1, kSearchLost}, {2, kLostOnTarget}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshLevel(c.level);
    const engine::Color own = boxColour();
    play(c.push);
    lc().settleWarning();  // the proof (or the table, if it was first) has answered
    eng->runFrames(3);     // a box that reached its target has lit up
    EXPECT_EQ(lc().deadlockBoxes, c.group);
    for (const LevelMove::BoxPiece& piece : figure().boxes()) {
      const bool named = std::find(c.group.begin(), c.group.end(), piece.cell) != c.group.end();
      const auto* r = piece.object->GetComponent<engine::MeshRenderer>();
      EXPECT_EQ(r->color != own, named) << piece.cell.row << "," << piece.cell.column;
      if (named) {
        EXPECT_EQ(r->highlight, 0.0f) << "a target's glow hides the red";
      }
    }
    EXPECT_TRUE(lc().undoOffered());
    play("l");  // a walk: still lost, the tint stays
    EXPECT_EQ(lc().deadlockBoxes, c.group);
    press(engine::Key::U);
    press(engine::Key::U);
    lc().settleWarning();
    EXPECT_TRUE(lc().deadlockBoxes.empty());
    EXPECT_FALSE(lc().undoOffered());
    for (const LevelMove::BoxPiece& piece : figure().boxes())
      EXPECT_EQ(piece.object->GetComponent<engine::MeshRenderer>()->color, own);
  }
}

}  // namespace
}  // namespace quillon::testing
