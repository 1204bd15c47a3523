/** @file The driver's script: tokens that press keys, pad and UI buttons, flip switches and run frames in the level
 * scene. */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DriverScript.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "game/core/Direction.hpp"

namespace quillon::app {

/**
 * Plays a script on the running level scene "Game", frame by frame. Tokens are separated by
 * white space:
 *
 *     right left up down   that arrow key goes down in one frame, then frames until rest
 *     undo                 the "U" key, then frames until rest
 *     redo                 the "Y" key, then frames until rest
 *     hint                 once the level's hint table is built (or known not to fit), the
 *                          hint control, then frames until its answer shows
 *     tap:ROW,COL          a click on that map cell through the camera, then frames until the
 *                          path it started is walked (a box: chooses it or lets it go)
 *     next                 the "N" key, then frames until the next board stands
 *     restart              the level's restart control (RestartLevelCheck)
 *     hold:DIR release:DIR press / release the on-screen pad button of DIR (up down left right)
 *     click:NAME           press and release the UI button (or toggle) on the object NAME, then
 *                          frames until the scene it loads stands and all is at rest
 *     toggle:FIELD         flip enable3DTog, enableMusicTog or enableSoundTog, with its wiring
 *     moves:LETTERS        each of u d l r (any case) as an arrow key, waiting for rest each time
 *     frames:K wait:S      run K frames / S seconds of frame time
 *
 * click:, frames: and wait: are the tokens every driver shares (DriverScript).
 *
 * "Rest" means: the figure and the box moved last stand on their destinations and no board
 * is being built and no tapped path is still being walked. The headless driver and the
 * window's screenshot mode share this class; the back end is reached only through `tapKey`,
 * which makes a key go down in the next frame, and `tapMouse`, which clicks a screen point.
 */
class ScriptRunner {
 public:
  struct Command {
    enum class Kind { Key, Restart, Hold, Release, Toggle, Replay, Tap, Hint, Shared } kind = Kind::Shared;
    engine::Key key = engine::Key::None;                ///< Key
    rules::Direction direction = rules::Direction::Up;  ///< Hold, Release
    std::string name;                                   ///< Toggle (field), Replay (move text)
    int row = 0, column = 0;                            ///< Tap
    DriverScript::Step shared;                          ///< Shared: click:, frames:, wait:
    std::string token;                                  ///< the token as written, for messages
  };

  using KeyTap = std::function<void(engine::Key)>;
  /// Makes the left mouse button go down at a screen point in the next frame, up in the one after.
  using MouseTap = std::function<void(engine::Vec2)>;

  ScriptRunner(engine::Engine& engine, KeyTap tapKey, MouseTap tapMouse = {})
      : engine_(engine),
        tapKey_(std::move(tapKey)),
        tapMouse_(std::move(tapMouse)),
        script_(engine, [this] { afterClick(); }) {}

  // The click step calls back into this runner: it stays where it was made.
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// The commands of a script, or nothing with a message naming the first bad token.
  [[nodiscard]] static std::optional<std::vector<Command>> Parse(const std::string& script, std::string& error);

  /// Runs the menu's first frames, in which its screens are laid out and the consent step
  /// opens its form: a click before them finds buttons that are about to hide.
  void WaitForMenu();
  /// Runs frames until the board of the level start stands; false if it never does.
  bool WaitForBoard();
  /// WaitForBoard, then the frames in which a new board's counts reach the scene: the target
  /// volumes report the boxes on them in the frame after the pieces are made, and the labels
  /// show the count in the frame after that. For snapshots of a board just built or rebuilt.
  bool WaitForBoardToShow();
  /// Runs frames until the figure and the last moved box are at rest and no board is being
  /// built (at most `maxFrames`); false if that never happened.
  bool Settle(int maxFrames = 60 * 120);
  /// Runs the commands in order. False, with a message, at a command the scene cannot take
  /// (no such button, or a control that is not available yet); the commands before it ran.
  bool Run(const std::vector<Command>& commands, std::string& error);

 private:
  bool runOne(const Command& c, std::string& error);
  /// A click is over when the scene it loads (and its board) stands and all is at rest.
  void afterClick();
  void pressKey(engine::Key key);
  [[nodiscard]] bool atRest() const;

  engine::Engine& engine_;
  KeyTap tapKey_;
  MouseTap tapMouse_;
  DriverScript script_;
};

}  // namespace quillon::app
