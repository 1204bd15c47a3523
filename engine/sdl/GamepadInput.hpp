/** @file SDL game controllers mapped onto the engine's neutral keys: the pad walks, undoes, redoes, moves on and
 * leaves. */
#pragma once

#include <array>
#include <map>

#include <SDL.h>

#include "engine/Input.hpp"

namespace quillon::engine {

/**
 * Opens every game controller plugged in (at start and while playing) and closes the ones
 * pulled out, and turns their events into Input's keys, so the logic reads a pad as it reads
 * the keyboard and the held-key repeat of the arrows applies to the pad as well:
 *
 *   D-pad or left stick   arrows (the stick past a third of its travel, either axis)
 *   A (south)             N: next level on the completion popup
 *   B (east)              U: undo
 *   Y (north)             Y: redo
 *   X (west)              H: hint
 *   Start                 Escape: back to the menu
 *
 * A pad pulled out while a button or the stick is held releases what it held, so no arrow
 * stays pressed. Keys the keyboard and a pad both hold are released by whichever lets go first.
 */
class GamepadInput {
 public:
  GamepadInput();
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  /// Takes a controller event; false for any other event.
  bool handle(const SDL_Event& e);

  /// The key a controller button stands for, or Key::None.
  [[nodiscard]] static Key keyOf(int button) noexcept;

  /// Controllers open now.
  [[nodiscard]] int connected() const noexcept { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::array<Key, 2> stick{Key::None, Key::None};  ///< arrow the x and the y axis hold
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
  };
  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  void release(Pad& pad);

  bool subsystem_ = false;
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace quillon::engine
