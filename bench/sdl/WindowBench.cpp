/** @file The window's costs: whole frames of the level scene at two sizes, start-up to the board on screen, peak
 * memory, idle CPU of a level and of the menu, beside a bare window. */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Animator.hpp"
#include "engine/Application.hpp"
#include "engine/BackgroundThreads.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MainThread.hpp"
#include "engine/Resources.hpp"
#include "engine/ads/AdSwitches.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/LevelControl.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/StartScene.hpp"
#include "screens/StartControl.hpp"
#include "settings/Settings.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The shipped assets when the levels are there, else the window tests' fixture level.
fs::path assets() {
  fs::path src = QUILLON_SOURCE_DIR;
  if (fs::exists(src / "assets" / "levels" / "Entrance.txt")) return src / "assets";
  fs::path root = fs::path(QUILLON_BINARY_DIR) / "sdl-bench-assets";
  std::error_code ec;
  fs::create_directories(root, ec);
  for (const char* d : {"fonts", "ui", "sounds"}) fs::create_directory_symlink(src / "assets" / d, root / d, ec);
  fs::create_directory_symlink(src / "tests" / "sdl" / "fixtures" / "levels", root / "levels", ec);
  return root;
}

void headlessDisplay() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

struct ChildRun {
  double wallSeconds = 0;
  double shownSeconds = 0;  // to the line the program writes when its first picture is shown
  double cpuSeconds = 0;
  double peakMegabytes = 0;
  int status = -1;
};

// Runs a program to its end: wall time, the time to its first picture (the line it writes
// then, the launch without the exit), CPU time and peak memory.
ChildRun runChild(std::vector<std::string> args) {
  ChildRun r;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  auto t0 = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return r;
  }
  std::string seen;
  char buffer[256];
  for (ssize_t n; seen.find("shown\n") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    seen.append(buffer, static_cast<size_t>(n));
  r.shownSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  // The rest is read to its end, so a full pipe cannot stall the program nor a closed one end it.
  while (read(out[0], buffer, sizeof buffer) > 0) {
  }
  close(out[0]);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  r.cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                 static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  r.peakMegabytes = static_cast<double>(use.ru_maxrss) / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

ChildRun runGame(const char* quitAfter, const char* scene = "Game") {
  std::string data = (fs::path(QUILLON_BINARY_DIR) / "sdl-bench-data").string();
  std::string root = assets().string();
  setenv("QUILLON_QUIT_AFTER", quitAfter, 1);
  ChildRun r = runChild({QUILLON_GAME_BINARY, "--level", "1", "--scene", scene, "--assets", root, "--data-dir", data});
  unsetenv("QUILLON_QUIT_AFTER");
  return r;
}

// From process start to the first frame that shows the board, and on to the process's end.
void BM_StartToBoardOnScreen(benchmark::State& state) {
  headlessDisplay();
  std::vector<double> ms, exitMs;
  double peak = 0;
  for (auto _ : state) {
    ChildRun r = runGame("board");
    if (r.status != 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    ms.push_back(r.shownSeconds * 1000);
    exitMs.push_back(r.wallSeconds * 1000);
    peak = std::max(peak, r.peakMegabytes);
  }
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["to_exit_median_ms"] = percentile(exitMs, 0.5);
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_StartToBoardOnScreen)->Iterations(5)->Unit(benchmark::kMillisecond);

// The game beside a bare window of the same driver that only clears (the driver's own floor):
// start-up to the first frame shown (and to the process's end) and peak memory of each, and
// what the game adds. Goals:
// the game's launch to the board at most 150 ms, its peak at most 40 MB above the bare window's.
void BM_GameBesideABareWindow(benchmark::State& state) {
  headlessDisplay();
  std::vector<double> bareMs, gameMs, bareExitMs, gameExitMs;
  double barePeak = 0, gamePeak = 0;
  for (auto _ : state) {
    ChildRun bare = runChild({QUILLON_BARE_WINDOW_BINARY, "1"});
    ChildRun game = runGame("board");
    if (bare.status != 0 || game.status != 0) {
      state.SkipWithError("a window did not open");
      return;
    }
    bareMs.push_back(bare.shownSeconds * 1000);
    gameMs.push_back(game.shownSeconds * 1000);
    bareExitMs.push_back(bare.wallSeconds * 1000);
    gameExitMs.push_back(game.wallSeconds * 1000);
    barePeak = std::max(barePeak, bare.peakMegabytes);
    gamePeak = std::max(gamePeak, game.peakMegabytes);
  }
  state.counters["bare_start_ms"] = percentile(bareMs, 0.5);
  state.counters["game_start_ms"] = percentile(gameMs, 0.5);
  state.counters["ours_start_ms"] = percentile(gameMs, 0.5) - percentile(bareMs, 0.5);
  state.counters["bare_to_exit_ms"] = percentile(bareExitMs, 0.5);
  state.counters["game_to_exit_ms"] = percentile(gameExitMs, 0.5);
  state.counters["bare_peak_MB"] = barePeak;
  state.counters["game_peak_MB"] = gamePeak;
  state.counters["ours_peak_MB"] = gamePeak - barePeak;
}
BENCHMARK(BM_GameBesideABareWindow)->Iterations(5)->Unit(benchmark::kMillisecond);

// A scene standing still for 4 seconds of frame time after it appeared: the share of one core
// used over the whole run with a run to its first frame taken off, and the peak memory.
void idleShare(benchmark::State& state, const char* scene) {
  headlessDisplay();
  for (auto _ : state) {
    ChildRun start = runGame("board", scene);
    ChildRun r = runGame("4", scene);
    if (r.status != 0 || start.status != 0) {
      state.SkipWithError("the game did not run");
      return;
    }
    double idleCpu = std::max(0.0, r.cpuSeconds - start.cpuSeconds);
    double idleWall = std::max(0.001, r.wallSeconds - start.wallSeconds);
    state.counters["idle_core_percent"] = 100.0 * idleCpu / idleWall;
    state.counters["peak_MB"] = r.peakMegabytes;
  }
}

// A level at rest.
void BM_IdleLevel(benchmark::State& state) { idleShare(state, "Game"); }
BENCHMARK(BM_IdleLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// The start menu at rest, its figure dancing. Goal: at most 10 % of one core.
void BM_IdleMenu(benchmark::State& state) { idleShare(state, "Start"); }
BENCHMARK(BM_IdleMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time of this process (every thread: the rasteriser's too), in seconds.
double processCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Each menu screen at rest in a 1280 x 720 window, the real frame loop (paced, waiting while
// nothing is due, drawn when the redraw policy says so) for 4 seconds once the screen has
// settled: the share of one core.
// 0: the start screen, 1: the consent form over it, 2: the pack screen, 3: the level list.
// Goal: at most 10 % of one core on each.
void BM_IdleMenuScreen(benchmark::State& state) {
  namespace engine = quillon::engine;
  headlessDisplay();
  const auto screen = state.range(0);
  fs::path data = fs::path(QUILLON_BINARY_DIR) / ("sdl-bench-menu-" + std::to_string(screen));
  std::error_code ec;
  fs::remove_all(data, ec);
  fs::create_directories(data, ec);
  engine::Application::SetDataPath(data);
  engine::Resources::SetRoot(assets());
  engine::ads::AdSwitches::current().consent =
      screen == 1 ? engine::ads::ConsentMode::Required : engine::ads::ConsentMode::NotRequired;
  std::string error;
  auto owned = engine::SdlBackend::create(engine::WindowOptions{}, error);
  if (!owned) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* backend = owned.get();
  {
    engine::Engine eng(std::move(owned));
    quillon::scenes::enterMenu(eng.world());
    eng.runFrames(90);
    if (quillon::StartControl* control = quillon::StartControl::control.get()) {
      if (screen == 2) control->ShowSelectPackUI();
      if (screen == 3) control->GoToSelectLevel(1);
    }
    // The list fills one item a frame; the panels slide in.
    eng.runFrames(200);
    for (auto _ : state) {
      const auto drawnBefore = backend->framesDrawn();
      int framesRun = 0;
      backend->onFrame = [&](engine::World&, bool) { ++framesRun; };
      const double cpu0 = processCpuSeconds();
      const auto t0 = Clock::now();
      // A screen with nothing due waits for input: this wakes it when the time is up.
      engine::MainThread::PostAfter(4, [] {});
      while (std::chrono::duration<double>(Clock::now() - t0).count() < 4) eng.loopStep();
      const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
      state.counters["idle_core_percent"] = 100.0 * (processCpuSeconds() - cpu0) / wall;
      state.counters["pictures_per_second"] = static_cast<double>(backend->framesDrawn() - drawnBefore) / wall;
      state.counters["frames_per_second"] = framesRun / wall;
      backend->onFrame = nullptr;
      // The last picture's redrawn box: what the dance costs in llvmpipe's fill.
      const engine::PixelBox& box = backend->lastFrame().redrawn;
      state.counters["redrawn_pixels"] = static_cast<double>(box.width()) * box.height();
    }
  }
  quillon::engine::World::UnregisterScene("Start");
  engine::ads::AdSwitches::current() = engine::ads::AdSwitches{};
  fs::remove_all(data, ec);
}
BENCHMARK(BM_IdleMenuScreen)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// Registered after the child-process benchmarks on purpose: a child's peak memory as the
// system reports it starts from its parent's at the moment it was spawned.

// A hidden window of `width` x `height` without vsync; nothing (the benchmark skipped) when it
// cannot be opened.
std::unique_ptr<quillon::engine::SdlBackend> hiddenWindow(benchmark::State& state, int width, int height) {
  headlessDisplay();
  quillon::engine::Resources::SetRoot(assets());
  quillon::engine::WindowOptions opt;
  opt.width = width;
  opt.height = height;
  opt.hidden = true;
  opt.vsync = false;
  std::string error;
  auto owned = quillon::engine::SdlBackend::create(opt, error);
  if (!owned) state.SkipWithError(error.c_str());
  return owned;
}

// The level scene on `level` in `eng`, its figure walking.
void walkOnLevel(quillon::engine::Engine& eng, int level) {
  eng.world().Create("Settings").AddComponent<quillon::Settings>().SelectedLevel = level;
  quillon::scenes::registerGameScene();
  eng.world().LoadSceneNow("Game");
  eng.world().Find("Player")->GetComponent<quillon::engine::Animator>()->SetBool("walk", true);
}

// One step and one whole picture drawn and shown: its milliseconds.
double walkingFrame(quillon::engine::Engine& eng, quillon::engine::SdlBackend& backend) {
  const auto t0 = Clock::now();
  eng.step();
  backend.drawNow(eng.world());
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One frame while the figure walks: the logic steps, then the whole picture is drawn and shown.
void BM_WalkingFrame(benchmark::State& state) {
  auto owned = hiddenWindow(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!owned) return;
  auto* backend = owned.get();
  quillon::engine::Engine eng(std::move(owned));
  walkOnLevel(eng, 1);
  eng.runFrames(30);
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(walkingFrame(eng, *backend));
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["fps_at_median"] = 1000.0 / std::max(0.001, percentile(ms, 0.5));
}
BENCHMARK(BM_WalkingFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MinTime(3);

// The same frames at 1280 x 720 on level 604 while its hint table (several seconds of every
// core the team takes) is built beside them: with `state.range(0)` 1 the threads beside the
// frames run below them as the window sets it, with 0 at the frames' own niceness. Run it on
// fewer cores than the team has (taskset) to see what the frames get when the cores are short.
void BM_WalkingFrameBesideTheTable(benchmark::State& state) {
  auto owned = hiddenWindow(state, 1280, 720);
  if (!owned) return;
  if (state.range(0) == 0) quillon::engine::BackgroundThreads::lowerWith(nullptr);
  auto* backend = owned.get();
  quillon::engine::Engine eng(std::move(owned));
  walkOnLevel(eng, 604);
  std::vector<double> ms;
  const auto building = [] {
    const quillon::LevelControl* level = quillon::LevelControl::control.get();
    return level && level->hintTableBuilding();
  };
  for (auto _ : state) {
    // Every frame from the board's first while the table is built, at most 30 s of them.
    const auto end = Clock::now() + std::chrono::seconds(30);
    do {
      ms.push_back(walkingFrame(eng, *backend));
    } while (building() && Clock::now() < end);
  }
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["slowest_ms"] = percentile(ms, 1.0);
}
BENCHMARK(BM_WalkingFrameBesideTheTable)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
