/** @file quillon-web: the game in a browser page, opening on the menu, with the snapshot hook the page exposes. */
#include <cstdio>
#include <memory>
#include <string>

#include "app/Snapshot.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/web/WebBackend.hpp"
#include "game/LevelControl.hpp"
#include "scenes/StartScene.hpp"
#include "screens/StartControl.hpp"
#include "settings/Settings.hpp"
#include "settings/WordingTable.hpp"

namespace {
// The page outlives main: the browser calls the frame loop long after it returned.
std::unique_ptr<quillon::engine::Engine> game;
}  // namespace

/// The headless driver's JSON snapshot of the running game (window.quillon.snapshot()).
extern "C" const char* quillon_snapshot() {
  static std::string text;
  text = game ? quillon::app::Snapshot::Take(game->world()).dump() : std::string("null");
  return text.c_str();
}

/// A pack's level pictures came in after the menu was up: a level screen showing empty
/// frames fills them in at once.
extern "C" void quillon_pictures_arrived() {
  if (quillon::StartControl* menu = quillon::StartControl::control.get())
    if (menu->screen() == "level") menu->showLevels();
}

int main() {
  using namespace quillon;
  // The page's asset package and the data folder on IndexedDB are mounted here before main.
  engine::Resources::SetRoot("/assets");
  engine::Application::SetDataPath("/data");
  engine::Log::SetEcho(true);
  std::string error;
  auto backend = engine::WebBackend::create("#canvas", error);
  if (!backend) {
    std::fprintf(stderr, "quillon: cannot start the game: %s\n", error.c_str());
    return 1;
  }
  // The message of a page that can no longer draw speaks the player's language.
  backend->lostContextWords = [] {
    return engine::WebBackend::LostContextWords{Settings::getWording(WordingKey::NoPictureTitle),
                                                Settings::getWording(WordingKey::NoPictureText),
                                                Settings::getWording(WordingKey::Reload)};
  };
  game = std::make_unique<engine::Engine>(std::move(backend));
  if (const int level = engine::WebBackend::askedLevel()) {
    // A level asked for by the page is played and kept, but starts afresh.
    LevelControl::keepsLevelInPlay = true;
    scenes::enterLevel(game->world(), level);
  } else {
    // Back in the level a reload or a closed tab left, else the menu.
    scenes::enterGame(game->world());
  }
  engine::WebBackend::runFrames(*game);
  return 0;
}
