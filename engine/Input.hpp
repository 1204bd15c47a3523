/** @file Keyboard, touch and mouse state of the current frame, filled by the back end. */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

enum class Key {
  None,
  Up,
  Down,
  Left,
  Right,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  F11,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  ///< screen pixels, origin bottom-left
};

/**
 * Input of this frame. Positions are screen pixels with the origin at the bottom left.
 * "Down" and "Up" are true only in the frame the change happened.
 */
class Input {
 public:
  [[nodiscard]] static bool GetKeyDown(Key k) { return s().keyCaptures == 0 && s().down[idx(k)]; }
  [[nodiscard]] static bool GetKey(Key k) { return s().keyCaptures == 0 && s().held[idx(k)]; }
  [[nodiscard]] static bool GetKeyUp(Key k) { return s().keyCaptures == 0 && s().up[idx(k)]; }

  /**
   * While something holds the keyboard (a full-screen advertisement, which on a phone takes
   * the whole app), the logic sees no keys. Calls nest; each capture is released once.
   */
  static void CaptureKeys() { ++s().keyCaptures; }
  static void ReleaseKeys() {
    if (s().keyCaptures > 0) --s().keyCaptures;
  }

  [[nodiscard]] static int touchCount() { return static_cast<int>(s().touches.size()); }
  [[nodiscard]] static const Touch& GetTouch(int i) { return s().touches.at(static_cast<size_t>(i)); }
  [[nodiscard]] static const std::vector<Touch>& touches() { return s().touches; }

  [[nodiscard]] static Vec2 mousePosition() { return s().mouse; }
  /** Wheel turns of this frame: y positive away from the user (scroll up), x to the right. */
  [[nodiscard]] static Vec2 mouseScrollDelta() { return s().wheel; }
  /** Button 0 is the left (primary) button. */
  [[nodiscard]] static bool GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && s().mouseDown[static_cast<size_t>(b)];
  }
  [[nodiscard]] static bool GetMouseButton(int b) { return b >= 0 && b < 3 && s().mouseHeld[static_cast<size_t>(b)]; }
  [[nodiscard]] static bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && s().mouseUp[static_cast<size_t>(b)]; }

  /** Screen size in pixels (the back end sets it). */
  [[nodiscard]] static int screenWidth() { return s().width; }
  [[nodiscard]] static int screenHeight() { return s().height; }

  /**
   * Nothing held and nothing happened this frame: no key, button or touch down, no edge, no
   * wheel. A frame loop at rest may then wait for the next event; a held key walks, a held
   * finger drags, and an edge is followed by its frame.
   */
  [[nodiscard]] static bool quiet();

  // ---- Back-end side ----
  /** Clears this frame's edges; held keys and buttons stay; ended touches are dropped. */
  static void beginFrame();
  static void pressKey(Key k);
  static void releaseKey(Key k);
  static void setMouse(Vec2 pos) { s().mouse = pos; }
  static void scrollWheel(Vec2 turns) { s().wheel = s().wheel + turns; }
  static void pressMouse(int b);
  static void releaseMouse(int b);
  /** Adds or updates a touch; `Began`/`Moved`/`Ended` as the back end saw it this frame. */
  static void touch(int fingerId, TouchPhase phase, Vec2 pos);
  static void setScreenSize(int w, int h) {
    s().width = w;
    s().height = h;
  }
  static void resetAll();

  // ---- Files handed to the game (dropped on the window, picked in a browser page) ----
  /** Queues a file for the game to open; it waits until a scene takes it. */
  static void dropFile(std::string path) { s().dropped.push_back(std::move(path)); }
  /** The oldest file not yet taken, or nothing. */
  [[nodiscard]] static std::optional<std::string> takeDroppedFile() {
    if (s().dropped.empty()) return std::nullopt;
    std::string path = std::move(s().dropped.front());
    s().dropped.erase(s().dropped.begin());
    return path;
  }

 private:
  struct State {
    std::array<bool, static_cast<size_t>(Key::Count)> down{}, held{}, up{};
    std::vector<Touch> touches;
    Vec2 mouse;
    Vec2 wheel;
    std::array<bool, 3> mouseDown{}, mouseHeld{}, mouseUp{};
    int width = 1920, height = 1080;
    int keyCaptures = 0;
    std::vector<std::string> dropped;
  };
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static State& s() {
    static State state;
    return state;
  }
};

}  // namespace quillon::engine
