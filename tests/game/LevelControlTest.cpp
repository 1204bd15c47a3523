/** @file Level start, pack reading into the level record, board pieces, restart and progress loading of LevelControl.
 */
#include <algorithm>
#include <fstream>

#include "engine/Log.hpp"
#include "progress/OriginalLevelBestMove2.hpp"
#include "progress/ProgressStore.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Vec3;

// "Level 1" is also the start of the header "Level 12", and the test pack holds both levels, so a
// plain prefix match could pick the wrong block. The rows, author and solution checked here belong
// to level 1 alone.
TEST_F(GameSceneTest, LevelOneIsFoundAtItsOwnHeaderAlthoughLevelTwelveAlsoMatches) {
  startLevel(1);
  EXPECT_EQ(lc().currentLevel, 1);
  EXPECT_EQ(lc().currentLeveldatabyline,
            (std::vector<std::string>{"#######", "# @$ .#", "#     #", "#     #", "#######"}));
  // The joined text ends each row with a newline, the last one too, while the list of rows above
  // holds them without.
  EXPECT_EQ(lc().CurrentLevelData, "#######\n# @$ .#\n#     #\n#     #\n#######\n");
  EXPECT_EQ(lc().CurrentLevelAuthor, "Tester");
  EXPECT_EQ(lc().CurrentLevelSolution, "RR");
  // The best count is the length of the stored solution: "RR" gives 2.
  EXPECT_EQ(lc().CurrentLevelBestMove, 2);
}

// Cells are two units apart. The '@' stands in row 1, column 2, so x = -5 + 2 * 2 = -1 and z = 5 -
// 2 * 1 = 3: columns add to x, rows take away from z.
TEST_F(GameSceneTest, SevenByFiveMapPlacesThePlayerAsTheBoardCoordinatesSay) {
  startLevel(1);
  EXPECT_EQ(lc().DimensionX, 7);
  EXPECT_EQ(lc().DimensionZ, 5);
  EXPECT_EQ(lc().StartPositionX, -5);
  EXPECT_EQ(lc().StartPositionZ, 5);
  const Vec3 start{-1, -100, 3};
  EXPECT_EQ(lc().CurrentLevelPlayerOriginalPosition, start);
  EXPECT_EQ(figure().pos, start);
  EXPECT_EQ(world().Find("Player")->transform().position(), start);
  EXPECT_EQ(world().Find("Player")->transform().eulerAngles(), Vec3(0, 0, 0));
  EXPECT_TRUE(engine::Log::Contains("Player Position:(-1.00, -100.00, 3.00)"));
}

TEST_F(GameSceneTest, EightBySixMapHasItsOwnStartOffsets) {
  writePack(scratch / "assets", {{5, {{"########", "#@ $ .##", "#      #", "#      #", "#      #", "########"}, "r"}}});
  engine::Resources::SetRoot(scratch / "assets");
  startLevel(5);
  EXPECT_EQ(lc().StartPositionX, -7);
  EXPECT_EQ(lc().StartPositionZ, 7);
  // Row 1, column 1: x = 2 - 7, z = 7 - 2.
  EXPECT_EQ(lc().CurrentLevelPlayerOriginalPosition, Vec3(-5, -100, 5));
}

TEST_F(GameSceneTest, AuthorIsTheTrimmedTextAfterTheFirstColonAndTheSolutionIsJoinedUntrimmed) {
  writePack(scratch / "assets", {});
  {
    // The inner scope closes the stream, which flushes the file before the level start reads it.
    // Binary mode keeps the line ends exactly as written.
    std::ofstream out(scratch / "assets/levels/Entrance.txt", std::ios::binary | std::ios::trunc);
    // The line after the author is skipped whatever it says; in a regular pack it reads
    // "Solution:". The solution lines "rr " and " l" are joined with their blanks into "rr  l".
    // The line of three spaces then ends the block, so the "u" after it is never taken.
    out << "Level 7\n\n####\n#@.#\n####\n\nAuthor:  Jane: Doe  \nignored\nrr \n l\n   \nu\n";
  }
  engine::Resources::SetRoot(scratch / "assets");
  startLevel(7);
  EXPECT_EQ(lc().CurrentLevelAuthor, "Jane: Doe");
  EXPECT_EQ(lc().CurrentLevelSolution, "rr  l") << "a line of spaces ends the solution";
  // The blanks inside the solution count as well: "rr  l" has five characters but only three
  // moves.
  EXPECT_EQ(lc().CurrentLevelBestMove, 5);
}

// Numbers run per kind, not per cell. A '*' takes the next target number and the next box number
// at once, so three targets and two boxes come from one '*', two '.' and one '$'.
TEST_F(GameSceneTest, PiecesAreNamedByLevelKindAndRunningNumberAndStarGivesTargetAndBox) {
  startLevel(2);  // one '*' and two '.', one '$'
  EXPECT_EQ(lc().Targets, 3);
  EXPECT_EQ(lc().BoxCount, 2);
  EXPECT_EQ(lc().WallCount, 16);
  EXPECT_EQ(named("target"),
            (std::vector<std::string>{"Level2_TargetObject0", "Level2_TargetObject1", "Level2_TargetObject2"}));
  EXPECT_EQ(named("box"), (std::vector<std::string>{"Level2_BoxObject0", "Level2_BoxObject1"}));
  EXPECT_EQ(named("wall").front(), "Level2_WallObject0");
  // The '*' cell (row 2, column 2) holds a target and a box at the same point.
  const Vec3 star = lc().cellPosition(2, 2);
  // Pieces are numbered row by row: a '.' and the '$' come before the '*', so the '*' gets number
  // 1 in both kinds.
  EXPECT_EQ(world().Find("Level2_TargetObject1")->transform().position(), star);
  EXPECT_EQ(world().Find("Level2_BoxObject1")->transform().position(), star);
  // The box that starts on its target is counted once the board stands.
  eng->step();
  EXPECT_EQ(lc().Completed, 1);
}

TEST_F(GameSceneTest, WallBoundsAreTakenWithoutTheBoardOffset) {
  // The walls of the 7 by 5 map reach from column 0 to 6 and from row 0 to 4. With two units per
  // cell that is x from -5 to -5 + 12 = 7 and z from 5 down to 5 - 8 = -3.
  startLevel(1);
  EXPECT_EQ(lc().minPositionX, -5);
  EXPECT_EQ(lc().maxPositionX, 7);
  EXPECT_EQ(lc().minPositionZ, -3);
  EXPECT_EQ(lc().maxPositionZ, 5);
}

TEST_F(GameSceneTest, TheFirstBoardStandsInTheScenesFirstFrameAndALaterOneTwoFramesAfterItsStart) {
  // The fixed driver frame, a window's slow first frame at launch, and a fast display: the
  // build counts frames, so none of them stands the board sooner or later.
  for (const double frameSeconds : {1.0 / 60.0, 0.25, 1.0 / 240.0}) {
    SCOPED_TRACE(frameSeconds);
    eng.reset();
    auto b = std::make_unique<engine::HeadlessBackend>(frameSeconds);
    // The engine takes ownership of the backend, so the plain pointer for scheduling keys has to
    // be fetched before the move. It is valid only as long as that engine lives.
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    settings = &world().Create("Settings").AddComponent<Settings>();
    settings->SelectedLevel = 1;
    scenes::registerGameScene();
    world().LoadSceneNow("Game");
    // A key that goes down in the first frame went down before the board showed.
    backend->schedule([] { engine::Input::pressKey(engine::Key::Right); });
    eng->step();
    ASSERT_TRUE(lc().boardBuilt()) << "the scene's first picture shows the board";
    EXPECT_FALSE(lc().lockControlPad);
    EXPECT_TRUE(lc().IsGameMode);
    EXPECT_TRUE(figure().RunCompleted);
    // The key stays down for thirty frames after the board shows, far longer than one step takes.
    // No step may come of it: a press from before the board does not count, even while it is held.
    eng->runFrames(30);
    EXPECT_EQ(lc().Steps, 0) << lc().StepsHistory;
    // The key goes up before the second half, so that the next level start is not mixed up with a
    // held key.
    backend->schedule([] { engine::Input::releaseKey(engine::Key::Right); });
    eng->step();

    // The next board waits while the old pieces go, with the lock held.
    settings->SelectedLevel = 2;
    lc().StartSelectLevel();
    int frames = 0;
    // The limit of 60 frames ends the loop when the board never comes; the comparison with
    // kBuildFrames then fails instead of the test hanging.
    while (!lc().boardBuilt() && frames < 60) {
      eng->step();
      ++frames;
      if (!lc().boardBuilt()) {
        EXPECT_TRUE(lc().lockControlPad) << "frame " << frames;
      }
    }
    EXPECT_EQ(frames, LevelControl::kBuildFrames);
    EXPECT_FALSE(lc().lockControlPad);
    EXPECT_EQ(lc().currentLevel, 2);
  }
}

TEST_F(GameSceneTest, RestartRebuildsTheSameCountersNamesAndBoundsAndPutsTheFigureBack) {
  startLevel(2);
  press(engine::Key::Right);  // push the '$' box
  ASSERT_EQ(lc().Steps, 1);
  // Names are kept from before the restart. Finding the same lists afterwards shows that the
  // numbering began at 0 again and that no old piece is left beside the new ones.
  const auto boxes = named("box");
  const auto walls = named("wall");
  const float bounds[] = {lc().minPositionX, lc().maxPositionX, lc().minPositionZ, lc().maxPositionZ};

  ASSERT_TRUE(figure().boxobject);
  lc().RestartLevelCheck();
  EXPECT_FALSE(figure().boxobject) << "at once, not only once the old box is gone at the end of the frame";
  // The old pieces leave only at the end of the frame, so names and counters are compared after
  // one step.
  eng->step();
  EXPECT_EQ(lc().Steps, 0);
  EXPECT_EQ(lc().StepsHistory, "");
  EXPECT_EQ(lc().Targets, 3);
  EXPECT_EQ(lc().BoxCount, 2);
  // The count is back at 1 and not 0, because the '*' cell again builds a box that stands on its
  // target.
  EXPECT_EQ(lc().Completed, 1);
  EXPECT_EQ(named("box"), boxes);
  EXPECT_EQ(named("wall"), walls);
  const float after[] = {lc().minPositionX, lc().maxPositionX, lc().minPositionZ, lc().maxPositionZ};
  EXPECT_TRUE(std::equal(std::begin(bounds), std::end(bounds), std::begin(after)));
  EXPECT_EQ(world().Find("Level2_BoxObject0")->transform().position(), lc().cellPosition(1, 2));
  EXPECT_EQ(figure().pos, lc().CurrentLevelPlayerOriginalPosition);
  EXPECT_FALSE(figure().boxobject) << "the box moved last belonged to the old board";
  // The figure keeps the facing of its last step.
  EXPECT_EQ(world().Find("Player")->transform().eulerAngles().y, 90);
  // And the rebuilt board plays.
  press(engine::Key::Right);
  // 'S' is the history letter of a push to the right. The same push as before the restart works
  // again, so the rules board was reset along with the pieces.
  EXPECT_EQ(lc().StepsHistory, "S");
}

// "Level1" is the beginning of "Level12" too, so a restart that matched names without the
// underscore would also take the pieces of level 12.
TEST_F(GameSceneTest, RestartOfLevelOneKeepsLevelTwelvesPiecesWhileCleanObjectsRemovesEveryLevel) {
  startLevel(12);
  const auto twelve = named("wall").size();
  ASSERT_GT(twelve, 0U);
  // Level 1's record over level 12's standing board.
  settings->SelectedLevel = 1;
  // The record is switched by hand instead of through StartSelectLevel, which would clear away the
  // old board. This way the pieces of both levels stand at the same time.
  lc().currentLevel = 1;
  lc().ReadLevelData();
  lc().RestartLevel();
  eng->step();
  const auto walls = named("wall");
  // rfind with start position 0 can match only at the very beginning, so it tests for a prefix.
  // count_if gives a signed number, hence the cast of the expected count.
  EXPECT_EQ(std::count_if(walls.begin(), walls.end(), [](const std::string& n) { return n.rfind("Level12_", 0) == 0; }),
            static_cast<long>(twelve));
  EXPECT_GT(std::count_if(walls.begin(), walls.end(), [](const std::string& n) { return n.rfind("Level1_", 0) == 0; }),
            0);
  lc().CleanObjects();
  eng->step();
  EXPECT_TRUE(named("wall").empty());
  EXPECT_TRUE(named("box").empty());
  EXPECT_TRUE(named("target").empty());
}

TEST_F(GameSceneTest, RestartWhileTheBoardIsBeingBuiltIsIgnored) {
  startLevel(1);
  press(engine::Key::Right);
  // StartSelectLevel returns with the lock already set and the board still to come.
  // RestartLevelCheck looks at that lock; if it went ahead, a second set of pieces could be built
  // and the box count below would not be 1.
  lc().StartSelectLevel();  // the lock is set until the new board stands
  ASSERT_TRUE(lc().lockControlPad);
  lc().RestartLevelCheck();
  EXPECT_TRUE(lc().lockControlPad);
  eng->runFrames(10);
  EXPECT_EQ(named("box").size(), 1U) << "one board, built once";
  EXPECT_FALSE(lc().lockControlPad);
}

TEST_F(GameSceneTest, LevelWithoutHeaderGivesAnEmptyBoardAndLeavesTheFigure) {
  startLevel(1);
  const Vec3 before = world().Find("Player")->transform().position();
  // The start of level 1 has logged a player position itself. Without clearing the log, the check
  // for its absence further down would always fail.
  engine::Log::Clear();
  settings->SelectedLevel = 99;  // the fixture pack has no level 99
  lc().StartSelectLevel();
  EXPECT_EQ(world().Find("Player")->transform().position(), before) << "no start cell: the reader does not move it";
  eng->runFrames(10);
  // A level that is not found still leaves one row, an empty string. That is why the board is one
  // row deep and zero columns wide, not zero by zero.
  EXPECT_EQ(lc().DimensionZ, 1);
  EXPECT_EQ(lc().DimensionX, 0);
  EXPECT_EQ(lc().currentLeveldatabyline, std::vector<std::string>{""});
  EXPECT_EQ(lc().CurrentLevelSolution, "");
  EXPECT_TRUE(named("wall").empty());
  EXPECT_TRUE(named("box").empty());
  EXPECT_FALSE(engine::Log::Contains("Player Position"));
  // Every attempt is blocked: nothing to walk on.
  press(engine::Key::Left);
  EXPECT_EQ(lc().Steps, 0);
}

TEST_F(GameSceneTest, MissingPackLogsOneErrorAndStartsAnEmptyBoard) {
  startLevel(1);
  engine::Log::Clear();
  // The level number decides which pack is read, and 151 lies past the pack that the fixtures
  // write.
  settings->SelectedLevel = 151;  // the fixtures have no Easy pack
  lc().StartSelectLevel();
  eng->runFrames(10);
  int errors = 0;
  // The comparison yields 0 or 1, so the sum counts the error lines. The log was cleared after the
  // good start, which leaves only what the missing pack wrote.
  for (const auto& line : engine::Log::Lines()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(lc().leveldatabyline.empty());
  EXPECT_TRUE(named("wall").empty());
  // The lock opens even when there was nothing to build; otherwise a missing pack would leave the
  // scene deaf to input.
  EXPECT_FALSE(lc().lockControlPad);
}

TEST_F(GameSceneTest, BlockCutShortByTheEndOfThePackIsReadAsFarAsItGoesWithAnErrorLine) {
  // An ofstream creates no folders, so the levels folder has to be there before the pack is
  // written by hand. A hand-written file is needed because this block must stop in the middle.
  writePack(scratch / "assets", {});
  {
    std::ofstream out(scratch / "assets/levels/Entrance.txt", std::ios::binary | std::ios::trunc);
    out << "Level 4\n\n#####\n#@$.#\n#####\n\nAuthor: a\n-\nrR";  // no blank line after the solution
  }
  engine::Resources::SetRoot(scratch / "assets");
  startLevel(4);
  EXPECT_EQ(lc().CurrentLevelSolution, "rR");
  EXPECT_EQ(lc().BoxCount, 1);
  // The error line names the level whose block was cut, so the faulty place in the pack can be
  // found from the log.
  EXPECT_TRUE(engine::Log::Contains("Level 4"));
  press(engine::Key::Right);
  EXPECT_EQ(lc().StepsHistory, "S");
}

TEST_F(GameSceneTest, FirstLevelStartWritesTheFreshRecordAndLaterStartsReadTheFileAgain) {
  startLevel(1);
  // A second store reads the file from disk. Source::File tells a record that was really written
  // from defaults made up for a missing file, which would compare equal to ChallengeData{} as
  // well.
  const auto loaded = ProgressStore(scratch / "data").load();
  EXPECT_EQ(loaded.source, SaveFile::Source::File);
  EXPECT_EQ(loaded.record, ChallengeData{});
  EXPECT_EQ(lc().coins, 10);
  EXPECT_FALSE(world().Find("LevelCompletedCheck")->activeSelf());

  ChallengeData changed;
  changed.coins = 3;
  // The tables of best counts start at 0 for level 1, so index 1 is level 2, the level started
  // next.
  changed.levelBestSteps2[1] = 40;
  changed.israte = 1;
  ASSERT_TRUE(ProgressStore(scratch / "data").save(changed));
  settings->SelectedLevel = 2;
  lc().StartSelectLevel();
  // No frame has run since StartSelectLevel: the record is read within the call, and the values
  // changed on disk replace those the controller held.
  EXPECT_EQ(lc().coins, 3);
  EXPECT_EQ(lc().israte, 1);
  EXPECT_EQ(lc().levelBestSteps2[1], 40);
  EXPECT_TRUE(world().Find("LevelCompletedCheck")->activeSelf()) << "level 2 was solved before";

  // The other direction: Save writes the controller's own fields, so a change made there reaches
  // the file.
  lc().coins = 7;
  lc().Save();
  EXPECT_EQ(ProgressStore(scratch / "data").load().record.coins, 7);
}

TEST_F(GameSceneTest, LevelStartMarksTheSettingsAndKeepsTheirSwitches) {
  auto b = std::make_unique<engine::HeadlessBackend>();
  backend = b.get();
  eng = std::make_unique<engine::Engine>(std::move(b));
  settings = &world().Create("Settings").AddComponent<Settings>();
  settings->SelectedLevel = 1;
  // The switch must be off before the scene loads, because the level start reads the settings. The
  // engine is therefore set up by hand here.
  settings->IsMusicEnable = false;
  scenes::registerGameScene();
  world().LoadSceneNow("Game");
  // Eighty frames reach well past the one second after which the music would start, so a count of
  // 0 means that it was held back and not merely late.
  eng->runFrames(80);
  EXPECT_TRUE(settings->IsFromLevel);
  EXPECT_FALSE(lc().enableMusicTog->isOn());
  EXPECT_TRUE(lc().enableSoundTog->isOn());
  const auto played = backend->headlessAudio().played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "LevelMusic"), 0);
  EXPECT_EQ(std::count(played.begin(), played.end(), "EnterLevel"), 1);
}

TEST_F(GameSceneTest, MusicStartsOneSecondAfterTheLevelStartAndTheSwitchesReachTheSettings) {
  startLevel(1);  // 7 frames in
  auto musicPlays = [this] {
    const auto played = backend->headlessAudio().played();
    return std::count(played.begin(), played.end(), "LevelMusic");
  };
  // Seven frames plus 52 make 59, just short of one second at 60 frames per second. The next ten
  // pass it, and the music may start only once.
  eng->runFrames(52);
  EXPECT_EQ(musicPlays(), 0);
  eng->runFrames(10);
  EXPECT_EQ(musicPlays(), 1);

  lc().enableMusicTog->SetIsOn(false);
  EXPECT_FALSE(settings->IsMusicEnable);
  EXPECT_FALSE(figure().LevelMusic->isPlaying());
  lc().enableSoundTog->SetIsOn(false);
  EXPECT_FALSE(settings->IsSoundEnable);
}

TEST_F(GameSceneTest, WithoutSettingsObjectTheSceneStartsLevelOne) {
  auto b = std::make_unique<engine::HeadlessBackend>();
  backend = b.get();
  eng = std::make_unique<engine::Engine>(std::move(b));
  // No Settings object is created, so there is no selected level to read and the controller has to
  // fall back to level 1 by itself.
  scenes::registerGameScene();
  world().LoadSceneNow("Game");
  ASSERT_TRUE(eng->runUntil([this] { return lc().boardBuilt(); }, 60));
  EXPECT_EQ(lc().currentLevel, 1);
  EXPECT_EQ(named("box").size(), 1U);
}

TEST_F(GameSceneTest, TheControllerCarriesTheBuiltInBestMoveTable) {
  // The table's own values are checked against the packs by the authoring tests; here the
  // controller must hold a copy of all 750 entries.
  startLevel(1);
  // The sizes must match before the loop, which indexes the controller's copy by the length of the
  // built-in table.
  ASSERT_EQ(lc().OriginalLevelBestMove2.size(), kOriginalLevelBestMove2.size());
  for (std::size_t i = 0; i < kOriginalLevelBestMove2.size(); ++i)
    EXPECT_EQ(lc().OriginalLevelBestMove2[i], kOriginalLevelBestMove2[i]) << "level " << i + 1;
  // The loop only compares two tables with each other; this fixed number also pins the first
  // entry, which belongs to level 1.
  EXPECT_EQ(lc().OriginalLevelBestMove2[0], 27);
}

}  // namespace
}  // namespace quillon::testing
