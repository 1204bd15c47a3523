/** @file The game in its window, its screenshot mode, and the message of a build or machine without one. */
#include "app/WindowMain.hpp"

#include <cstdio>
#include <string>

#ifdef QUILLON_HAS_WINDOW
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/LevelFileOptions.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/sdl/CaptureBackend.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/LevelControl.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/StartScene.hpp"
#endif

namespace quillon::app {

namespace {
const char* const kNoWindowHint =
    "run the headless driver instead (quillon --headless --level N [--play \"SCRIPT\"]), "
    "or, on a machine without a display, set SDL_VIDEODRIVER=offscreen to draw without one";
}

#ifndef QUILLON_HAS_WINDOW

int runWindow(const GameOptions& /*options*/) {
  std::fprintf(stderr, "quillon: this build has no game window; %s\n", kNoWindowHint);
  return 2;
}

#else

namespace {

// The game as a player starts it opens on the menu; `--level N` goes straight to a level.
bool fromMenu(const GameOptions& options) {
  return options.scene == "Start" || (options.level == 0 && options.open.empty());
}

int runScreenshot(const GameOptions& options, int level) {
  std::string error;
  const auto commands = ScriptRunner::Parse(options.play, error);
  if (!commands) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 2;
  }
  auto backendOwned = engine::CaptureBackend::create(1280, 720, error);
  if (!backendOwned) {
    std::fprintf(stderr, "quillon: cannot draw the screenshot: %s; %s\n", error.c_str(), kNoWindowHint);
    return 1;
  }
  engine::CaptureBackend& backend = *backendOwned;
  engine::Engine eng(std::move(backendOwned));
  const bool menu = fromMenu(options);
  if (menu)
    scenes::enterMenu(eng.world());
  else
    scenes::enterLevel(eng.world(), level);
  ScriptRunner runner(
      eng, [&backend](engine::Key k) { backend.tapKey(k); }, [&backend](engine::Vec2 at) { backend.tapMouse(at); });
  if (menu) runner.WaitForMenu();
  if (!menu && !runner.WaitForBoard()) {
    std::fprintf(stderr, "quillon: the board of level %d was never built\n", level);
    return 1;
  }
  if (!runner.Run(*commands, error)) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 2;
  }
  runner.Settle();
  // One more frame so labels written in the frame of arrival are on the picture too.
  eng.step();
  if (!backend.capture(options.screenshot)) {
    std::fprintf(stderr, "quillon: the screenshot could not be written to %s\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int runWindow(const GameOptions& options) {
  if (!applyOpenOption(options, std::cerr)) return 2;
  if (!options.replay.empty()) {
    std::fprintf(stderr, "quillon: --replay needs --headless (in the window, play the level yourself)\n");
    return 2;
  }
  // A collection starts on its first unsolved level unless --level names one.
  int level = options.level == 0 && options.open.empty() ? 1 : options.level;
  if (!options.screenshot.empty()) return runScreenshot(options, level);
  if (!options.play.empty()) {
    std::fprintf(stderr, "quillon: --play needs --headless or --screenshot FILE.png\n");
    return 2;
  }

  std::string error;
  auto backend = engine::SdlBackend::create(engine::WindowOptions{}, error);
  if (!backend) {
    std::fprintf(stderr, "quillon: cannot open the game window: %s; %s\n", error.c_str(), kNoWindowHint);
    return 1;
  }
  engine::Log::Info("Window: " + backend->window().description());
  // Measuring aid for the benchmarks: QUILLON_QUIT_AFTER=board ends the game in the first
  // frame that shows the level's board (on the menu, its first frame); a number ends it that
  // many seconds of frame time later. The frame that first shows it writes one line on
  // standard output, so the launch can be timed apart from the exit.
  if (const char* quitAfter = std::getenv("QUILLON_QUIT_AFTER")) {
    const std::string when = quitAfter;
    const double seconds = when == "board" ? 0 : std::atof(quitAfter);
    const bool menu = fromMenu(options);
    // The end is posted work, so a screen at rest (whose loop waits for what is due) ends on time too.
    backend->onFrame = [seconds, menu, shown = false](engine::World& world, bool drawn) mutable {
      if (shown || !drawn || !(menu || world.FindWithTag("wall"))) return;
      shown = true;
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
      if (seconds <= 0)
        engine::Application::Quit();
      else
        engine::MainThread::PostAfter(seconds, [] { engine::Application::Quit(); });
    };
  }
  engine::Engine eng(std::move(backend));
  if (fromMenu(options) && options.scene != "Start") {
    // A player's start: back in the level left in play when the window closed, else the menu.
    scenes::enterGame(eng.world());
  } else if (fromMenu(options)) {
    scenes::enterMenu(eng.world());
  } else {
    // A level asked for by name is played and kept, but starts afresh.
    LevelControl::keepsLevelInPlay = true;
    scenes::enterLevel(eng.world(), level);
  }
  eng.run();
  return 0;
}

#endif

}  // namespace quillon::app
