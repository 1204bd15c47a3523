/** @file Running the level scene headless for the driver: set-up, script, settling, snapshot. */
#include "app/HeadlessDriver.hpp"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/LevelFileOptions.hpp"
#include "app/ScriptRunner.hpp"
#include "app/Snapshot.hpp"
#include "engine/Engine.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/LevelControl.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/StartScene.hpp"
#include "settings/Settings.hpp"

namespace quillon::app {

namespace {
// From the menu: the whole game as a player meets it, consent step and ads included.
int runMenu(const std::vector<ScriptRunner::Command>& commands, std::ostream& out, std::ostream& err) {
  auto backendOwned = std::make_unique<engine::HeadlessBackend>();
  // Taken before the pointer is moved into the engine. The move hands over ownership but leaves
  // the object where it is, so the runner's key and mouse callbacks can go on using this
  // reference.
  engine::HeadlessBackend& backend = *backendOwned;
  engine::Engine eng(std::move(backendOwned));
  engine::World& world = eng.world();
  scenes::registerStartScene();
  world.LoadSceneNow("Start");
  ScriptRunner runner(
      eng, [&backend](engine::Key k) { backend.tapKey(k); }, [&backend](engine::Vec2 at) { backend.tapMouse(at); });
  // The script starts only after this wait, so its first token meets the menu and not a scene
  // still starting up.
  runner.WaitForMenu();
  std::string error;
  if (!runner.Run(commands, error)) {
    err << "quillon: " << error << "\n";
    // A failed script prints no snapshot: `out` stays empty and the reason is on `err`.
    return 2;
  }
  runner.Settle();
  out << Snapshot::Take(world).dump(2) << "\n";
  return 0;
}
}  // namespace

int runHeadless(const GameOptions& options, std::ostream& out, std::ostream& err) {
  // The menu run returns from this branch, so the level, the collection and the replay options are
  // not looked at for it.
  if (options.scene == "Start") {
    std::string error;
    const auto commands = ScriptRunner::Parse(options.play, error);
    if (!commands) {
      err << "quillon: " << error << "\n";
      return 2;
    }
    return runMenu(*commands, out, err);
  }
  // applyOpenOption lets level 0 pass as "not given"; this test refuses it when no collection is
  // named, because the level scene then needs a number from 1 to 750. With a collection, the upper
  // limit is that collection's own count, checked in the next step.
  if (options.open.empty() && (options.level < 1 || options.level > 750)) {
    err << "quillon: --level must be a level number from 1 to 750 (got " << options.level << ")\n";
    return 2;
  }
  if (!applyOpenOption(options, err)) return 2;
  std::string error;
  // Parsed before the engine is built, so a bad token ends the run before any scene is loaded.
  const auto commands = ScriptRunner::Parse(options.play, error);
  if (!commands) {
    err << "quillon: " << error << "\n";
    return 2;
  }

  auto backendOwned = std::make_unique<engine::HeadlessBackend>();
  engine::HeadlessBackend& backend = *backendOwned;
  engine::Engine eng(std::move(backendOwned));
  engine::World& world = eng.world();

  // The menu scene would have made the settings object and chosen the level.
  engine::GameObject& settingsObject = world.Create("Settings");
  // Set before the scene is loaded, so the choice already stands when the level starts.
  settingsObject.AddComponent<Settings>().SelectedLevel = options.level;
  scenes::registerGameScene();
  world.LoadSceneNow("Game");

  ScriptRunner runner(
      eng, [&backend](engine::Key k) { backend.tapKey(k); }, [&backend](engine::Vec2 at) { backend.tapMouse(at); });
  if (!runner.WaitForBoardToShow()) {
    err << "quillon: the board of level " << options.level << " was never built\n";
    // Code 1 sets a board that never appeared apart from the bad options and scripts that return
    // 2.
    return 1;
  }
  // The move text is checked against the rows of the level now loaded, so it can be read only once
  // the board stands. Its moves become a "moves:" script that goes through the same parser and
  // runner as --play.
  if (!options.replay.empty()) {
    const LevelControl* lc = LevelControl::control.get();
    const auto script =
        replayScript(options.replay, lc ? lc->currentLeveldatabyline : std::vector<std::string>{}, error);
    const auto replay = script ? ScriptRunner::Parse(*script, error) : std::nullopt;
    if (!replay) {
      err << "quillon: " << error << "\n";
      return 2;
    }
    if (!runner.Run(*replay, error)) {
      err << "quillon: " << error << "\n";
      return 2;
    }
  }
  // Runs after the replay, so the --play tokens carry on from the position the replay left.
  if (!runner.Run(*commands, error)) {
    err << "quillon: " << error << "\n";
    return 2;
  }
  // Lets movement come to rest first, so the snapshot does not catch a step halfway.
  runner.Settle();
  out << Snapshot::Take(world).dump(2) << "\n";
  return 0;
}

}  // namespace quillon::app
