/** @file The level scene playing an opened collection: its record apart from the 750 levels', next through it, export.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

// Three levels of this test's own, and one without a figure between them.
constexpr const char* kCollection =
    "#######\n#@ $ .#\n#######\nTitle: Walk then push\n\n"
    "#####\n# $.#\n#####\nTitle: Empty room\n\n"
    "#####\n#@$.#\n#####\nTitle: One push\n\n"
    "#####\n#.  #\n#$  #\n#@  #\n#####\nTitle: Push up\n";

class OwnCollectionSceneTest : public LevelLoopTest {
 protected:
  OwnCollectionSceneTest() {
    usePacks({{1, kOpenRoom}, {2, kOnePush}});
    LevelControl::openCollection = std::make_shared<OwnCollection>(OwnCollection::fromText("mine", kCollection));
  }
  // The collection outlives scenes on purpose; tests after this one play the packs again.
  ~OwnCollectionSceneTest() override { LevelControl::openCollection.reset(); }

  OwnCollection& own() { return *LevelControl::openCollection; }
  const LevelSource& source() { return lc().levelSource(); }
  void waitForPopup() {
    ASSERT_GE(framesUntil([this] { return popupOpen(UI_Level::control->Msg_LevelCompleted); }), 0);
  }
  /// Frames run until the proof of the level in play has ended.
  void waitForProof() {
    ASSERT_GE(framesUntil([this] { return own().proof(lc().currentLevel) != OwnCollection::Proof::NotYet; }), 0);
  }
  [[nodiscard]] std::string file(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(OwnCollectionSceneTest, ACompletionIsKeptInTheCollectionsRecordAndNotInThe750Levels) {
  startLevel(2);
  ASSERT_EQ(lc().CurrentLevelData, "#####\n#@$.#\n#####\n");
  waitForProof();
  const auto record = saved();
  play("R");
  ASSERT_TRUE(lc().lockControlPad) << "the level was not completed";
  EXPECT_EQ(own().bestSteps(2), 1);
  EXPECT_EQ(source().playerStars(2), 3);
  // The built-in level 2 (also solvable in one push) stays unsolved in the 750 levels' record.
  EXPECT_EQ(lc().levelBestSteps2, record.levelBestSteps2);
  EXPECT_EQ(saved().levelBestSteps2, record.levelBestSteps2);
  EXPECT_EQ(saved().levelStars2, record.levelStars2);

  // A fresh copy of the same file reads the record back; an edited file has another key.
  OwnCollection again = OwnCollection::fromText("renamed", kCollection);
  again.load(engine::Application::persistentDataPath());
  EXPECT_EQ(again.bestSteps(2), 1);
  EXPECT_EQ(again.firstUnsolved(), 1);
  EXPECT_NE(OwnCollection::fromText("mine", std::string(kCollection) + "\n; edited\n").key(), again.key());
}

// A collection's levels are in none of the packs' lists: the menu opens on its start.
TEST_F(OwnCollectionSceneTest, TheMenuOpensOnItsStartScreen) {
  startLevel(2);
  settings->SelectedPack = 3;
  ASSERT_TRUE(settings->IsFromLevel);
  lc().menu();
  EXPECT_FALSE(settings->IsFromLevel);
  EXPECT_EQ(settings->SelectedPack, 3);
}

TEST_F(OwnCollectionSceneTest, TheHintTableProvesTheBestAndStarsMeasureAgainstIt) {
  startLevel(1);
  waitForProof();
  ASSERT_EQ(own().proof(1), OwnCollection::Proof::Proved);
  EXPECT_EQ(own().provedBest(1), 3);
  EXPECT_EQ(source().bestKind(1), LevelSource::BestKind::Proved);
  play("rlrRR");  // five steps where three would do: the player's first best is no excuse
  ASSERT_EQ(own().bestSteps(1), 5);
  EXPECT_EQ(source().playerStars(1), 0);
  waitForPopup();
  EXPECT_EQ(UI_Level::control->BestStepsText->text, "3");
  UI_Level::control->Msg_LevelCompleted->Close();
  lc().RestartLevel();
  play("rRR");
  EXPECT_EQ(own().bestSteps(1), 3);
  EXPECT_EQ(source().bestMoveToBeat(1), 3);
  EXPECT_EQ(source().playerStars(1), 3);

  // The proof is kept with the record: the next visit does not prove the level again.
  OwnCollection again = OwnCollection::fromText("again", kCollection);
  again.load(engine::Application::persistentDataPath());
  EXPECT_EQ(again.provedBest(1), 3);
  EXPECT_EQ(again.bestSteps(1), 3);
}

TEST_F(OwnCollectionSceneTest, WithoutAProofTheBestIsThePlayersOwnAndStarsMeasureAgainstIt) {
  // A proof that found nothing within its budget is kept as such; the level is not proved again.
  own().recordProof(1, std::nullopt);
  ASSERT_TRUE(own().save(engine::Application::persistentDataPath()));
  startLevel(1);
  for (int frame = 0; frame < 30; ++frame) eng->step();
  EXPECT_EQ(own().proof(1), OwnCollection::Proof::NoneFound);
  EXPECT_FALSE(lc().bestProofRunning());
  EXPECT_EQ(source().bestKind(1), LevelSource::BestKind::PlayerOnly);
  play("rlrRR");  // five steps where three would do
  ASSERT_EQ(own().bestSteps(1), 5);
  EXPECT_EQ(source().playerStars(1), 3);  // nothing better known yet
  lc().RestartLevel();
  play("rRR");
  EXPECT_EQ(own().bestSteps(1), 3);
  EXPECT_EQ(source().bestMoveToBeat(1), 3);
  lc().RestartLevel();
  play("rlrlrRR");  // seven against the kept three: no stars, and the best stays
  EXPECT_EQ(own().bestSteps(1), 3);
  EXPECT_EQ(source().playerStars(1), 0);
  waitForPopup();
  EXPECT_EQ(UI_Level::control->BestStepsText->text, Settings::getWording(WordingKey::BestOwnOnly, 3));
}

TEST_F(OwnCollectionSceneTest, TheSolverProvesALevelThatStartsSolved) {
  // The table's distance of a solved start is 0, yet the level asks for the box to be moved off
  // and back: push it right, walk round below it, push it back.
  LevelControl::openCollection =
      std::make_shared<OwnCollection>(OwnCollection::fromText("solved", "######\n#@*  #\n#    #\n######\n"));
  startLevel(1);
  waitForProof();
  ASSERT_EQ(own().proof(1), OwnCollection::Proof::Proved);
  EXPECT_EQ(own().provedBest(1), 6);
  EXPECT_TRUE(engine::Log::Contains("proved by the solver"));
  EXPECT_NE(file(own().recordPath(engine::Application::persistentDataPath())).find("\n1 0 6\n"), std::string::npos);
}

// An open room of `width` x `height` floor cells, figure, box and target on its fifth row.
std::string openRoom(int width, int height) {
  const std::string wall(static_cast<std::size_t>(width + 2), '#');
  const std::string floor = "#" + std::string(static_cast<std::size_t>(width), ' ') + "#\n";
  std::string out = wall + "\n";
  for (int r = 0; r < height; ++r)
    out += r == 3 ? "#  @ $  ." + std::string(static_cast<std::size_t>(width - 8), ' ') + "#\n" : floor;
  return out + wall + "\n";
}

TEST_F(OwnCollectionSceneTest, ARoomyLevelIsProvedByItsHintTable) {
  // 81 floor cells, more than a box set has bits: only the cells a box can still use are its bits.
  LevelControl::openCollection = std::make_shared<OwnCollection>(OwnCollection::fromText("roomy", openRoom(9, 9)));
  startLevel(1);
  waitForProof();
  ASSERT_EQ(own().proof(1), OwnCollection::Proof::Proved);
  EXPECT_EQ(own().provedBest(1), 4);
  EXPECT_TRUE(engine::Log::Contains("proved by the hint table"));
}

TEST_F(OwnCollectionSceneTest, ALevelTooRoomyToProveKeepsThePlayersBestAndSaysSo) {
  // 300 floor cells: more than the searches take, so no proof can be had.
  LevelControl::openCollection = std::make_shared<OwnCollection>(OwnCollection::fromText("roomy", openRoom(20, 15)));
  startLevel(1);
  waitForProof();
  EXPECT_EQ(own().proof(1), OwnCollection::Proof::NoneFound);
  EXPECT_TRUE(engine::Log::Contains("the player's own best stands in"));
  EXPECT_NE(file(own().recordPath(engine::Application::persistentDataPath())).find("\n1 0 -\n"), std::string::npos);
  play("urdRRR");  // two steps more than needed, and no proof to tell
  EXPECT_EQ(source().bestKind(1), LevelSource::BestKind::PlayerOnly);
  EXPECT_EQ(source().bestMoveToBeat(1), 6);
  EXPECT_EQ(source().playerStars(1), 3);
}

TEST_F(OwnCollectionSceneTest, NextGoesThroughTheCollectionAndWrapsRound) {
  startLevel(2);
  lc().NextLevel();
  EXPECT_EQ(lc().currentLevel, 3);
  EXPECT_EQ(lc().CurrentLevelData, "#####\n#.  #\n#$  #\n#@  #\n#####\n");
  lc().NextLevel();
  EXPECT_EQ(lc().currentLevel, 1);
}

TEST_F(OwnCollectionSceneTest, AStaleLevelNumberStartsTheFirstUnsolvedLevel) {
  own().record(1, 3);
  ASSERT_TRUE(own().save(engine::Application::persistentDataPath()));
  startLevel(40);
  EXPECT_EQ(lc().currentLevel, 2);
}

TEST_F(OwnCollectionSceneTest, ExportWritesTheMoveTextToTheClipboardAndTheSolutionsFolder) {
  startLevel(1);
  play("rlrRR");
  EXPECT_EQ(lc().ExportSolution(), "rlrRR");
  EXPECT_EQ(file(engine::Application::persistentDataPath() / "solutions" / "mine-1.txt"), "rlrRR\n");
  EXPECT_TRUE(engine::Log::Contains("Clipboard: rlrRR"));
}

TEST_F(OwnCollectionSceneTest, ADamagedRecordIsKeptAsideAndTheLevelsStartUnsolved) {
  const auto data = engine::Application::persistentDataPath();
  std::filesystem::create_directories(own().recordPath(data).parent_path());
  std::ofstream(own().recordPath(data)) << "quillon-collection-record 1\n2 banana\n";
  startLevel(0);
  EXPECT_EQ(lc().currentLevel, 1);
  EXPECT_TRUE(engine::Log::Contains("is damaged"));
  auto aside = own().recordPath(data);
  aside += ".damaged";
  EXPECT_EQ(file(aside), "quillon-collection-record 1\n2 banana\n");
}

TEST_F(OwnCollectionSceneTest, ThePackLevelsExportUnderTheirPacksName) {
  LevelControl::openCollection.reset();
  startLevel(2);
  play("R");
  EXPECT_EQ(lc().ExportSolution(), "R");
  EXPECT_TRUE(std::filesystem::exists(engine::Application::persistentDataPath() / "solutions" / "Entrance-2.txt"));
}

TEST_F(OwnCollectionSceneTest, ADroppedFileOpensOnItsFirstLevelAndABadOneLeavesThePlayAsItWas) {
  LevelControl::openCollection.reset();
  startLevel(1);
  ASSERT_EQ(lc().collection(), nullptr);

  const auto bad = scratch / "nothing.txt";
  std::ofstream(bad) << "no maps here\n";
  engine::Input::dropFile(bad.string());
  eng->step();
  EXPECT_EQ(lc().collection(), nullptr);
  EXPECT_EQ(lc().currentLevel, 1);
  EXPECT_TRUE(engine::Log::Contains("holds no playable level"));

  const auto good = scratch / "dropped.txt";
  std::ofstream(good, std::ios::binary) << kCollection;
  engine::Input::dropFile(good.string());
  eng->step();
  ASSERT_NE(lc().collection(), nullptr);
  EXPECT_EQ(lc().collection()->name(), "dropped");
  EXPECT_EQ(lc().currentLevel, 1);
  EXPECT_EQ(lc().CurrentLevelData, "#######\n#@ $ .#\n#######\n");
  EXPECT_TRUE(engine::Log::Contains("Skipped: dropped line 6: the map has no figure"));
  const engine::GameObject* solve = eng->world().Find("AutoSolveButton");
  ASSERT_NE(solve, nullptr);
  EXPECT_FALSE(solve->activeInHierarchy()) << "an own level offers no auto-solve";
}

}  // namespace
}  // namespace quillon::testing
