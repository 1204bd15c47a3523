/** @file The demo scenes, built for real on the headless back end: fireworks heard, tiles played by touch, assets present. */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/Resources.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Widgets.hpp"
#include "extras/ST_PuzzleDisplay.hpp"
#include "extras/ST_PuzzleTile.hpp"
#include "extras/SoundController.hpp"
#include "extras/UVMapping.hpp"
#include "scenes/extras/ExtraScenes.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::extras {
namespace {

// Loads the demo scenes into a headless engine and checks them by what a player would hear, see
// and touch. A test loads a scene, works it through button taps or pointer input, runs frames and
// then reads the scene's objects, the back end's record of played clips or the log. The puzzle
// test goes furthest: it searches for a solution itself and plays it tap by tap.
class ExtraScenesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    registerExtraScenes();
    engine::Resources::ClearCache();
  }
  // The load wakes the scene's objects, and the frame after it lets them start, so a test finds
  // the scene already running.
  void load(const std::string& scene) {
    ASSERT_TRUE(world().LoadSceneNow(scene)) << scene;
    engine->step();
  }
  // Taps the button directly, with no pointer and no hit test, then runs a frame so that the
  // effect shows.
  void click(const std::string& name) {
    engine::GameObject* o = world().Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<engine::Button>()->Tap();
    engine->step();
  }
  // Counts the clips played since the record was last cleared. Looking up a clip that was never
  // played gives 0.
  std::map<std::string, int> played() {
    std::map<std::string, int> n;
    for (const auto& clip : backend->headlessAudio().played()) ++n[clip];
    return n;
  }
};

TEST_F(ExtraScenesTest, EveryClipAndPictureTheScenesNameIsShipped) {
  for (const char* clip : {"FireworkLaunch", "FireworkBang", "FireworkCrackle1", "FireworkCrackle2", "MixerBlip",
                           "MixerChime", "MixerDrum", "MixerMusicA", "MixerMusicB"})
    EXPECT_TRUE(engine::Resources::FindFile(clip, ".wav")) << clip;
  for (const char* picture : {"CubeCells", "PuzzlePicture"}) EXPECT_TRUE(engine::Resources::PicturePath(picture)) << picture;
}

TEST_F(ExtraScenesTest, FireworksAreHeardOncePerLaunchAndPerBurst) {
  load("ParticleSystemSound");
  engine->runFrames(8 * 60);
  auto* rockets = world().Find("Fireworks")->GetComponent<engine::ParticleSystem>();
  auto* sparks = world().Find("Sparks")->GetComponent<engine::ParticleSystem>();
  // Without a few bursts the comparisons below could pass with nothing but zeros.
  ASSERT_GE(rockets->diedCount(), 3);
  auto n = played();
  EXPECT_EQ(n["FireworkLaunch"], rockets->bornCount());
  EXPECT_EQ(n["FireworkBang"], rockets->diedCount());
  EXPECT_GT(n["FireworkCrackle1"] + n["FireworkCrackle2"], 0);
  // Each rocket that dies bursts into 90 sparks.
  EXPECT_EQ(sparks->bornCount(), 90 * rockets->diedCount());
  // Switched off, the show goes on in silence.
  click("SoundToggle");
  backend->headlessAudio().clearEvents();
  engine->runFrames(60);  // crackles already waiting may still come
  backend->headlessAudio().clearEvents();
  engine->runFrames(5 * 60);
  // The count runs from the scene's start and shows that rockets did fly, so the silence is not
  // that of an idle show.
  EXPECT_GT(rockets->bornCount(), 5);
  EXPECT_TRUE(played().empty());
}

TEST_F(ExtraScenesTest, TheMixerPanelCrossFadesBetweenItsTwoLoops) {
  load("SoundController");
  SoundController* sc = SoundController::instance.get();
  ASSERT_NE(sc, nullptr);
  click("MusicA");
  // Leaves the first loop time to fade in before the second one takes over.
  engine->runFrames(3 * 60);
  click("MusicB");
  engine->runFrames(3 * 60);
  // The newest loop is on channel 0; the one it replaced has moved to channel 1, faded out and
  // stopped.
  EXPECT_EQ(sc->_musicChannels[0]->clip, "MixerMusicB");
  EXPECT_TRUE(sc->_musicChannels[0]->isPlaying());
  EXPECT_FALSE(sc->_musicChannels[1]->isPlaying());
  EXPECT_NEAR(sc->_musicChannels[0]->volume, 0.5f, 0.003f);
  click("PlayChime");
  EXPECT_EQ(played()["MixerChime"], 1);
  EXPECT_NE(world().Find("MixerStatus")->GetComponent<engine::Text>()->text.find("Master 0.50"), std::string::npos);
}

TEST_F(ExtraScenesTest, TheCubeCarriesTheSixCellsOfItsPicture) {
  load("UVMapping");
  auto* r = world().Find("Cube")->GetComponent<engine::MeshRenderer>();
  // Six faces with four corners each, since every face has its own cell of the picture. Entry 22
  // lies in the last face, 20 to 23.
  ASSERT_EQ(r->uv.size(), 24u);
  EXPECT_EQ(r->uv[22], UVMapping::table()[22]);
  EXPECT_EQ(r->picture, "CubeCells");
}

TEST_F(ExtraScenesTest, ThePuzzleIsSolvedByTouchesAndSaysSoOnce) {
  load("ST_PuzzleDisplay");
  auto* board = world().FindComponent<ST_PuzzleDisplay>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(engine->runUntil([&] { return board->shuffled(); }, 60 * 60));
  engine->runFrames(90);
  // Play it as a player would: touch the tile next to the gap that a plain search says to
  // move next, until every tile is home. The moves are found on the grid the board reports.
  struct Cell {
    int c, r;
  };
  // Lists for each place on the board the home number, row * 3 + column, of the tile standing
  // there. tileAt takes a tile's home, while GridLocation is where it stands now: the tile of
  // column 2, row 1 standing at column 0, row 2 gives g[6] = 5. Number 0 is the gap.
  auto gridOf = [&] {
    std::vector<int> g(9);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) {
        ST_PuzzleTile* t = board->tileAt(c, r);
        g[static_cast<size_t>(static_cast<int>(t->GridLocation.y) * 3 + static_cast<int>(t->GridLocation.x))] = r * 3 + c;
      }
    return g;
  };
  // Breadth-first search over the 9! / 2 positions for the shortest way home.
  std::vector<int> start = gridOf(), goal{0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Also serves as the set of positions already seen: emplace refuses a known one, so each enters
  // the frontier once and keeps its shortest way back.
  std::map<std::vector<int>, std::vector<int>> from;  // position -> previous position
  std::vector<std::vector<int>> frontier{start};
  from[start] = {};
  for (size_t i = 0; i < frontier.size() && !from.count(goal); ++i) {
    // A copy, because push_back below may move the frontier's storage.
    std::vector<int> p = frontier[i];
    int hole = static_cast<int>(std::find(p.begin(), p.end(), 0) - p.begin());
    for (auto [dc, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      // A gap at place 5 is in column 2, row 1; its right neighbour would be column 3 and is
      // skipped.
      int c = hole % 3 + dc, r = hole / 3 + dr;
      if (c < 0 || c > 2 || r < 0 || r > 2) continue;
      std::vector<int> q = p;
      std::swap(q[static_cast<size_t>(hole)], q[static_cast<size_t>(r * 3 + c)]);
      if (from.emplace(q, p).second) frontier.push_back(q);
    }
  }
  // Swaps with the gap reach only half of all arrangements, so this fails if the shuffle left the
  // board in the other half.
  ASSERT_TRUE(from.count(goal));
  std::vector<std::vector<int>> path;
  // Walks back from the goal and leaves out the start, so after the reversal the first entry is
  // the board after the first move. A board already solved gives an empty path.
  for (std::vector<int> p = goal; p != start; p = from[p]) path.push_back(p);
  std::reverse(path.begin(), path.end());
  auto* cam = engine::ScreenQuery::MainCamera();
  for (const auto& next : path) {
    // The tile to touch is the one standing where the gap will be.
    std::vector<int> now = gridOf();
    int gapNext = static_cast<int>(std::find(next.begin(), next.end(), 0) - next.begin());
    int home = now[static_cast<size_t>(gapNext)];
    // Turns the home number back into column and row, the reverse of what gridOf does.
    ST_PuzzleTile* t = board->tileAt(home % 3, home / 3);
    // The tap goes through the camera and the pointer, as a real touch would, instead of moving
    // the tile by a call.
    backend->tapMouse(engine::ScreenQuery::WorldToScreenPoint(*cam, t->transform().position()));
    engine->runFrames(2);
    // The whole board is compared after every move, so a missed or wrong slide fails here and not
    // at the end.
    ASSERT_EQ(gridOf(), next);
  }
  ASSERT_TRUE(engine->runUntil([] { return engine::Log::Contains("Puzzle Complete!"); }, 300));
  // Gives a repeated message time to appear before the lines are counted.
  engine->runFrames(60);
  int n = 0;
  for (const auto& line : engine::Log::Texts()) n += line == "Puzzle Complete!";
  EXPECT_EQ(n, 1);
  EXPECT_EQ(world().Find("PuzzleCaption")->GetComponent<engine::Text>()->text, "Puzzle Complete!");
}

}  // namespace
}  // namespace quillon::extras
