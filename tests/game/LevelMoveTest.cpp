/** @file The figure's steps on a real level scene: letters, facings, gliding, animation flags, sounds and undo. */
#include <algorithm>
#include <random>

#include "game/core/Board.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Key;
using rules::Cell;

// Takes key letters, not history letters: a push is pressed as 'R' but recorded as 'S'. Anything
// other than 'U', 'D' or 'L' becomes Right.
Key keyOf(char letter) {
  switch (letter) {
    case 'U':
      return Key::Up;
    case 'D':
      return Key::Down;
    case 'L':
      return Key::Left;
    default:
      return Key::Right;
  }
}

// The helpers read cells back from the positions of the scene's objects, so the tests check what
// is shown and not only what the rules board believes.
class LevelMoveTest : public GameSceneTest {
 protected:
  // press() waits until the figure is at rest, so no letter is lost to a glide that is still
  // running.
  void play(const std::string& letters) {
    for (char c : letters) press(keyOf(c));
  }
  Cell playerCell() {
    const auto [r, c] = lc().cellAt(world().Find("Player")->transform().position());
    return {r, c};
  }
  /// Cells of the box objects as the scene shows them, row-major.
  std::vector<Cell> boxCells() {
    std::vector<Cell> out;
    for (engine::GameObject* b : world().FindAllWithTag("box")) {
      const auto [r, c] = lc().cellAt(b->transform().position());
      out.push_back({r, c});
    }
    // The scene lists boxes in the order they were built, which no longer follows the cells once
    // one has moved. Sorting by row and column lets the list be compared with expected cells and
    // with the rules board.
    std::sort(out.begin(), out.end(),
              [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    return out;
  }
  // Degrees about the y axis: 0 is up, 90 right, 180 down and 270 left.
  float facing() { return world().Find("Player")->transform().eulerAngles().y; }
};

// One row of the move table: the arrow keys pressed, then the state expected when all have been
// played. The history can be shorter than the keys, since a blocked attempt turns the figure but
// records nothing.
struct MoveCase {
  int level;
  std::string keys;
  std::string history;
  float facing;
  Cell player;
  std::vector<Cell> boxes;
};

TEST_F(LevelMoveTest, WalkPushAndBlockedLettersFacingsAndCells) {
  const std::vector<MoveCase> cases = {
      {1, "R", "S", 90, {1, 3}, {{1, 4}}},                  // push
      {1, "D", "D", 180, {2, 2}, {{1, 3}}},                 // walk
      {1, "L", "L", 270, {1, 1}, {{1, 3}}},                 // walk left
      {3, "L", "", 270, {1, 1}, {{1, 2}, {1, 3}, {2, 3}}},  // wall: only the facing changes
      {3, "R", "", 90, {1, 1}, {{1, 2}, {1, 3}, {2, 3}}},   // two boxes in a row
      {1, "RRR", "SS", 90, {1, 4}, {{1, 5}}},               // box against the wall
      {1, "DRRRU", "DRRRU", 0, {1, 5}, {{1, 3}}},           // onto a target is a walk
      {2, "DR", "DS", 90, {2, 2}, {{1, 2}, {2, 3}}},        // off a target onto another
      {2, "DRU", "DS", 0, {2, 2}, {{1, 2}, {2, 3}}},        // box against a wall above
  };
  // For example "DRU" on level 2: the figure walks from (1,1) to (2,1), then pushes the box from
  // (2,2) to (2,3) and stands on (2,2). Up is blocked, as the box on (1,2) has a wall behind it,
  // so the history stays "DS" while the facing turns to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " keys " + c.keys);
    startLevel(c.level);
    play(c.keys);
    EXPECT_EQ(lc().StepsHistory, c.history);
    EXPECT_EQ(lc().Steps, static_cast<int>(c.history.size()));
    EXPECT_EQ(facing(), c.facing);
    EXPECT_EQ(playerCell(), c.player);
    EXPECT_EQ(boxCells(), c.boxes);
    // Every case gets a scene of its own, so no moved box or history is carried into the next one.
    eng.reset();
  }
}

TEST_F(LevelMoveTest, FigureAndPushedBoxGlideTwoUnitsAtSixPerSecondAndArriveTogether) {
  startLevel(1);
  backend->tapKey(Key::Right);
  eng->step();  // the key frame starts the step and moves 0.1
  engine::GameObject& box = *world().Find("Level1_BoxObject0");
  ASSERT_TRUE(figure().boxmove);
  // The count starts at 1 because the key frame has already moved both by 6 / 60 = 0.1. Two units
  // then take 20 frames in all.
  int frames = 1, figureArrived = 0, boxArrived = 0;
  while ((!figureArrived || !boxArrived) && frames < 60) {
    EXPECT_TRUE(figure()._animator->GetBool("push")) << "frame " << frames;
    eng->step();
    ++frames;
    if (!figureArrived && figure().isAtRest()) figureArrived = frames;
    // Squared distance: 1e-10 means within 0.00001 units of the box's goal, which absorbs float
    // rounding.
    if (!boxArrived && (box.transform().position() - figure().boxpos).sqrMagnitude() < 1e-10f) boxArrived = frames;
  }
  EXPECT_EQ(figureArrived, 20) << "2 units at 6 units/s is 1/3 s";
  EXPECT_EQ(boxArrived, figureArrived);
  // The flags are cleared in the frame after the arrival, not in the arriving one.
  eng->step();
  EXPECT_FALSE(figure()._animator->GetBool("push"));
  EXPECT_FALSE(figure()._animator->GetBool("walk"));
}

TEST_F(LevelMoveTest, WalkingSetsTheWalkFlagUntilArrival) {
  startLevel(1);
  backend->tapKey(Key::Down);
  eng->step();
  EXPECT_TRUE(figure()._animator->GetBool("walk"));
  EXPECT_FALSE(figure()._animator->GetBool("push"));
  EXPECT_FALSE(figure().boxmove);
  settle();
  eng->step();
  EXPECT_FALSE(figure()._animator->GetBool("walk"));
}

// The figure stands on (2,2) after the walk and the cell to its right is free. The second key
// would therefore add an 'R' if it were taken; that the history stays "D" is due to the timing,
// not to a blocked way.
TEST_F(LevelMoveTest, TheFrameOfArrivalTakesNoNewStep) {
  startLevel(1);
  backend->tapKey(Key::Down);
  eng->step();
  eng->runFrames(18);  // frame 19 of the step: 0.1 short of the cell
  ASSERT_FALSE(figure().isAtRest());
  backend->tapKey(Key::Right);  // goes down in the frame of arrival
  eng->step();
  EXPECT_TRUE(figure().isAtRest());
  EXPECT_EQ(lc().StepsHistory, "D") << "input is read before motion: the arriving frame starts nothing";
}

TEST_F(LevelMoveTest, PushPlaysTheBoxSoundOnlyWithSoundSwitchedOn) {
  startLevel(1);
  auto boxSounds = [this] {
    const auto played = backend->headlessAudio().played();
    return std::count(played.begin(), played.end(), "MoveBox");
  };
  press(Key::Down);
  EXPECT_EQ(boxSounds(), 0) << "a walk is silent";
  press(Key::Up);
  press(Key::Right);
  EXPECT_EQ(boxSounds(), 1);
  settings->IsSoundEnable = false;
  press(Key::Right);
  // The history proves that the second push took place, so the unchanged sound count comes from
  // the switch and not from a refused step.
  EXPECT_EQ(lc().StepsHistory, "DUSS");
  EXPECT_EQ(boxSounds(), 1);
}

// The push took the figure from (1,2) to (1,3) and the box from (1,3) to (1,4). Undo moves both
// one cell to the left and drops the 'S' from the history.
TEST_F(LevelMoveTest, UndoOfAPushBringsTheBoxBackBehindTheFigure) {
  startLevel(1);
  play("DUR");
  ASSERT_EQ(lc().StepsHistory, "DUS");
  ASSERT_EQ(boxCells(), (std::vector<Cell>{{1, 4}}));
  press(Key::U);
  EXPECT_EQ(lc().StepsHistory, "DU");
  EXPECT_EQ(playerCell(), (Cell{1, 2}));
  EXPECT_EQ(boxCells(), (std::vector<Cell>{{1, 3}}));
  EXPECT_EQ(facing(), 90) << "it faces the box it pulls";
  EXPECT_TRUE(figure().boxmove);
  EXPECT_EQ(figure().boxobject.get(), world().Find("Level1_BoxObject0"));
  // The pulled box follows the board: it can be pushed again.
  press(Key::Right);
  EXPECT_EQ(lc().StepsHistory, "DUS");
  EXPECT_EQ(boxCells(), (std::vector<Cell>{{1, 4}}));
}

// The history letter decides whether a box is pulled. The last step was the walk 'R', so the box
// on (1,3) stays, although it touches the figure on (2,3).
TEST_F(LevelMoveTest, UndoOfAWalkLeavesTheBoxBesideTheFigureAlone) {
  startLevel(1);
  play("DR");  // the box stands right above the figure
  press(Key::U);
  EXPECT_EQ(lc().StepsHistory, "D");
  EXPECT_EQ(playerCell(), (Cell{2, 2}));
  EXPECT_EQ(boxCells(), (std::vector<Cell>{{1, 3}}));
  EXPECT_EQ(facing(), 90) << "it walks backwards, still facing the way it walked";
}

TEST_F(LevelMoveTest, UndoingEveryStepReturnsToTheStartFacingTheFirstStep) {
  startLevel(1);
  // All six are walks around the box: down to row 2, right to column 5, up onto the target and
  // left to (1,4). The last undo takes back the 'D', which leaves the figure facing 180.
  play("DRRRUL");
  for (int i = 0; i < 6; ++i) press(Key::U);
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_EQ(lc().StepsHistory, "");
  EXPECT_EQ(playerCell(), (Cell{1, 2}));
  EXPECT_EQ(facing(), 180);
  press(Key::U);  // nothing left to take back
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_EQ(playerCell(), (Cell{1, 2}));
}

TEST_F(LevelMoveTest, UndoPressedTwiceWithinOneGlideTakesBackOneStep) {
  startLevel(1);
  play("DR");
  backend->tapKey(Key::U);
  eng->runFrames(3);
  // A glide lasts 20 frames, so this tap in the fourth frame falls inside it. It is dropped, not
  // queued; otherwise the history would end up empty.
  backend->tapKey(Key::U);  // while the first undo is still gliding
  eng->runFrames(2);
  settle();
  EXPECT_EQ(lc().StepsHistory, "D");
}

TEST_F(LevelMoveTest, TheInputLockRefusesUndoAndTheArrowKeysButNotTheFiguresOwnUndo) {
  startLevel(1);
  press(Key::Right);
  lc().lockControlPad = true;
  press(Key::U);
  EXPECT_EQ(lc().Steps, 1);
  press(Key::Down);
  EXPECT_EQ(lc().StepsHistory, "S") << "an arrow key moved the figure through the lock";
  // The lock guards the keys, not the method: a direct call takes the push back while the lock is
  // still set.
  figure().Undo();
  settle();
  EXPECT_EQ(lc().StepsHistory, "");
}

// The box starts on the target (2,2), is pushed onto the target (2,3) and then onto the floor at
// (2,4), so the count goes 1, 1, 0. Undo pulls it back to (2,3) and the count returns to 1. Each
// check follows an extra frame, in which the boxes are counted.
TEST_F(LevelMoveTest, PullingABoxBackOntoATargetCountsItAgain) {
  startLevel(2);
  eng->step();
  ASSERT_EQ(lc().Completed, 1);
  play("DR");  // the box on a target moves onto the other target
  eng->step();
  EXPECT_EQ(lc().Completed, 1);
  play("R");  // ... and off it, onto the floor
  eng->step();
  EXPECT_EQ(lc().Completed, 0);
  press(Key::U);
  eng->step();
  EXPECT_EQ(lc().Completed, 1);
}

TEST_F(LevelMoveTest, APushOntoTheLastTargetSolvesTheLevelOnlyOnceFigureAndBoxHaveArrived) {
  startLevel(1);
  press(Key::Right);
  backend->tapKey(Key::Right);  // this push puts the box on the only target
  eng->step();
  int frames = 1;
  while (!figure().isAtRest() && frames < 60) {
    // Despite its name, this flag is true while the level is still being played and turns false
    // once the solving is handled.
    EXPECT_TRUE(figure().RunCompleted) << "frame " << frames << ": still gliding";
    EXPECT_FALSE(lc().lockControlPad) << "frame " << frames;
    eng->step();
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(lc().Completed, lc().Targets);
  EXPECT_FALSE(figure().RunCompleted) << "handled in the frame of arrival";
  EXPECT_TRUE(lc().lockControlPad);
}

TEST_F(LevelMoveTest, ABoardWhoseBoxesAllStartOnTargetsIsNotSolvedByWalking) {
  // The path leads through row 2, below the box on (1,3), and ends at (1,4) without touching it.
  // All targets are covered from the first count on, so only a push may trigger the solving.
  writePack(scratch / "assets", {{6, {{"######", "#@ * #", "#    #", "######"}, "r"}}});
  engine::Resources::SetRoot(scratch / "assets");
  startLevel(6);
  eng->step();
  ASSERT_EQ(lc().Completed, lc().Targets);
  play("DRRRU");
  EXPECT_EQ(lc().StepsHistory, "DRRRU");
  EXPECT_TRUE(figure().RunCompleted) << "no box has moved";
  EXPECT_FALSE(lc().lockControlPad);
}

TEST_F(LevelMoveTest, RandomStepsAndUndosKeepTheSceneOnTheRulesAndStepsEqualToTheHistory) {
  startLevel(3);
  // A second board, parsed from the same rows, plays every action along with the scene and tells
  // what should have happened.
  rules::Board oracle = rules::Board::parse(lc().currentLeveldatabyline);
  std::vector<rules::Step> taken;
  // A fixed seed makes the run repeatable, so the number of a failing action leads to the same
  // state again.
  std::mt19937 rng(7);
  // The first four keys must stay in the order of dirs, as one index serves both. Index 4 is the
  // undo key, which has no direction and is handled before dirs is read.
  const Key keys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::U};
  const rules::Direction dirs[] = {rules::Direction::Up, rules::Direction::Down, rules::Direction::Left,
                                   rules::Direction::Right};
  for (int i = 0; i < 150; ++i) {
    const auto pick = static_cast<std::size_t>(rng() % 5);
    press(keys[pick]);
    if (pick == 4) {
      // The scene gets the undo key even when nothing is left to take back; the oracle then does
      // nothing and the scene must match it.
      if (!taken.empty()) {
        oracle.undo(taken.back());
        taken.pop_back();
      }
    } else if (auto step = oracle.apply(dirs[pick])) {
      // apply() gives no step for a blocked move, so only real moves are stacked. They are undone
      // from the top, newest first.
      taken.push_back(*step);
    }
    // Assertions stop at the first action that differs, since all later states would only repeat
    // that error.
    ASSERT_EQ(lc().Steps, static_cast<int>(lc().StepsHistory.size())) << "action " << i;
    ASSERT_EQ(lc().Steps, static_cast<int>(taken.size())) << "action " << i;
    ASSERT_EQ(playerCell(), oracle.player()) << "action " << i;
    ASSERT_EQ(boxCells(), oracle.boxCells()) << "action " << i;
  }
  eng->step();
  EXPECT_EQ(lc().Completed, oracle.boxesOnTargets());
}

}  // namespace
}  // namespace quillon::testing
