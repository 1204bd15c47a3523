/** @file Cost of the level scene: a level start from pack text to a standing board, a frame while the figure walks,
 * a hint from press to answer, the rules' step and undo. */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/core/Board.hpp"
#include "scenes/GameScene.hpp"
#include "settings/Settings.hpp"

namespace {

namespace fs = std::filesystem;
using namespace quillon;

/// A room of `rows` rows and 12 columns with a few boxes and targets: the size of a real level.
std::vector<std::string> room(int rows) {
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    if (r == 0 || r == rows - 1) out.emplace_back("############");
    else if (r == 1) out.emplace_back("#@  $  .   #");
    else if (r % 3 == 0) out.emplace_back("#  #$ . #  #");
    else out.emplace_back("#          #");
  }
  return out;
}

/// Five full packs of 150 levels each, so every start loads and splits a whole pack, as the
/// game does. Level 10 has 14 rows; the others 9.
fs::path writePacks() {
  const fs::path dir = fs::temp_directory_path() / ("quillon-bench-game-" + std::to_string(::getpid()));
  fs::create_directories(dir / "assets/levels");
  const char* packs[] = {"Entrance", "Easy", "Medium", "Hard", "Extreme"};
  for (int p = 0; p < 5; ++p) {
    std::ofstream out(dir / "assets/levels" / (std::string(packs[p]) + ".txt"), std::ios::binary);
    for (int n = p * 150 + 1; n <= p * 150 + 150; ++n) {
      out << "; Level " << n << "\n\n";
      for (const auto& row : room(n == 10 ? 14 : 9)) out << row << "\n";
      out << "\nAuthor: Bench\nSolution:\n" << std::string(40, 'r') << "\n" << std::string(40, 'l') << "\n\n";
    }
  }
  return dir;
}

/// The level scene on the headless back end, standing on `level`.
struct Scene {
  explicit Scene(int level) {
    static const fs::path dir = writePacks();
    engine::Resources::SetRoot(dir / "assets");
    engine::Application::SetDataPath(dir / "data");
    engine::Log::SetMuted(true);
    auto b = std::make_unique<engine::HeadlessBackend>();
    eng = std::make_unique<engine::Engine>(std::move(b));
    auto& s = eng->world().Create("Settings").AddComponent<Settings>();
    s.SelectedLevel = level;
    settings = &s;
    scenes::registerGameScene();
    eng->world().LoadSceneNow("Game");
    eng->runUntil([] { return LevelControl::control->boardBuilt(); }, 60);
  }
  ~Scene() { engine::Log::Clear(); }
  std::unique_ptr<engine::Engine> eng;
  Settings* settings = nullptr;
};

// From the level start (progress read, pack loaded and split, level found, figure placed)
// to the frame in which every piece stands. The 0.1 s wait of the build is game time: the
// frames it spans are counted, idle as they are.
void BM_LevelStart(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Scene scene(level);
  LevelControl& lc = *LevelControl::control;
  for (auto _ : state) {
    lc.StartSelectLevel();
    scene.eng->runUntil([&] { return lc.boardBuilt(); }, 60);
    engine::Log::Clear();
  }
  state.counters["rows"] = lc.DimensionZ;
  state.counters["pieces"] = lc.WallCount + lc.BoxCount + lc.Targets;
}
BENCHMARK(BM_LevelStart)->Arg(1)->Arg(750)->Arg(10)->Unit(benchmark::kMicrosecond);

// One frame of the scene while the figure walks from wall to wall along a row, held by
// the pad: the input step, the glide, the flags and the completion test.
void BM_FrameWhileWalking(benchmark::State& state) {
  Scene scene(1);
  LevelControl& lc = *LevelControl::control;
  LevelMove& figure = *LevelMove::Instance;
  figure.GoDown();  // into the open row below the box
  lc.rightButtonPress = true;
  for (auto _ : state) {
    scene.eng->step();
    if (figure.isAtRest()) {
      // Against a wall: turn round.
      std::swap(lc.rightButtonPress, lc.leftButtonPress);
    }
  }
  state.counters["steps"] = lc.Steps;
}
BENCHMARK(BM_FrameWhileWalking)->Unit(benchmark::kMicrosecond);

// A hint in the scene once the level's table stands: from the press to the frame that shows
// the answer (the look-up runs beside the frames and is handed over by a poll).
void BM_HintPressToAnswer(benchmark::State& state) {
  Scene scene(1);
  LevelControl& lc = *LevelControl::control;
  scene.eng->runUntil([&] { return !lc.hintTableBuilding(); }, 60 * 600);
  for (auto _ : state) {
    lc.RequestHint();
    scene.eng->runUntil([&] { return !lc.hintPending(); }, 60 * 600);
  }
  state.counters["tableReady"] = lc.hintTableReady() ? 1 : 0;
  state.counters["movesLeft"] = lc.hintAnswer ? lc.hintAnswer->movesLeft : -1;
}
BENCHMARK(BM_HintPressToAnswer)->Unit(benchmark::kMicrosecond);

// The rules core alone: a step and its undo on a 12 x 14 board.
void BM_RulesStepAndUndo(benchmark::State& state) {
  rules::Board board = rules::Board::parse(room(14));
  const rules::Direction dirs[] = {rules::Direction::Right, rules::Direction::Down, rules::Direction::Left,
                                   rules::Direction::Up};
  std::size_t i = 0;
  for (auto _ : state) {
    if (auto step = board.apply(dirs[i++ & 3])) board.undo(*step);
    benchmark::DoNotOptimize(board);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RulesStepAndUndo);

}  // namespace
