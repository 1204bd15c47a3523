/** @file The level scene with packs of the loop tests' own: levels in any pack, the display's pictures, frame helpers.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/Resources.hpp"
#include "game/core/LevelText.hpp"
#include "progress/ProgressStore.hpp"
#include "screens/UI_Level.hpp"
#include "tests/game/GameSceneFixture.hpp"

namespace quillon::testing {

/// An open room: the figure, three cells of floor, a box, and a target three cells on.
/// Its stored solution walks once and pushes three times.
inline const PackLevel kOpenRoom{{"#########", "#       #", "#@ $  . #", "#       #", "#########"}, "rRRR"};
/// One push solves it.
inline const PackLevel kOnePush{{"#####", "#@$.#", "#####"}, "R"};

class LevelLoopTest : public GameSceneTest {
 protected:
  /// Writes each level into the pack its number belongs to, and gives the scene the
  /// display's pictures, under a fresh assets folder.
  void usePacks(const std::map<int, PackLevel>& levels) {
    const std::filesystem::path assets = scratch / "assets";
    std::filesystem::create_directories(assets / "levels");
    std::map<std::string, std::string> packs;
    for (const auto& [number, level] : levels) {
      std::string& text = packs[rules::packName(number)];
      text += "Level " + std::to_string(number) + "\n\n";
      for (const auto& row : level.rows) text += row + "\n";
      text += "\nAuthor: Loop tests\nSolution:\n" + level.solution + "\n\n";
    }
    for (const auto& [pack, text] : packs) std::ofstream(assets / "levels" / (pack + ".txt"), std::ios::binary) << text;
    std::filesystem::create_directory_symlink(std::filesystem::path(QUILLON_SOURCE_DIR) / "assets/ui", assets / "ui");
    engine::Resources::SetRoot(assets);
    engine::Resources::ClearCache();
  }

  /// Starts `level` of `levels` with the built-in best count `best` for it.
  void startWithBest(const std::map<int, PackLevel>& levels, int level, int best) {
    usePacks(levels);
    startLevel(level);
    lc().OriginalLevelBestMove2[static_cast<std::size_t>(level - 1)] = best;
  }

  UI_Level& ui() { return *UI_Level::control; }

  /// Plays solution letters with the arrow keys, each once the figure is at rest.
  void play(const std::string& letters) {
    for (char c : letters) {
      switch (c) {
        case 'u':
        case 'U':
          press(engine::Key::Up);
          break;
        case 'd':
        case 'D':
          press(engine::Key::Down);
          break;
        case 'l':
        case 'L':
          press(engine::Key::Left);
          break;
        case 'r':
        case 'R':
          press(engine::Key::Right);
          break;
        default:
          break;
      }
    }
  }

  /// Frames run until `done` holds (at most `maxFrames`); -1 when it never did.
  int framesUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
    for (int frames = 0; frames <= maxFrames; ++frames) {
      if (done()) return frames;
      eng->step();
    }
    return -1;
  }

  [[nodiscard]] bool popupOpen(const engine::Ref<SettingsPopup>& popup) const { return popup && popup->isOpen(); }

  [[nodiscard]] ChallengeData saved() const { return ProgressStore().load().record; }
};

}  // namespace quillon::testing
