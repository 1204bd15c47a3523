/** @file The one translation of a platform's mouse and finger events into Input's pointer, shared by the window and web
 * back ends. */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * The left mouse button is both the mouse and a touch (finger 0): the logic reads swipes from
 * touches and buttons from either. Real fingers become touches 1, 2, ... for as long as they
 * are down, whatever ids the platform gives them. A press and a release that arrive within
 * one frame are spread over two, so the logic sees the touch begin and no tap is lost.
 *
 * Positions are already in screen pixels, origin bottom-left (the back end converts).
 * Call beginFrame right after Input::beginFrame, then the events of the frame.
 */
class PointerFeed {
 public:
  /** The mouse's touch id, apart from any real finger. */
  static constexpr int kMouseFinger = 0;

  /** Applies what the previous frame held back. */
  void beginFrame();

  void mouseMove(Vec2 position, bool leftHeld);
  /** `button`: 0 left, 1 right, 2 middle; anything else is ignored. */
  void mouseDown(int button, Vec2 position);
  void mouseUp(int button, Vec2 position);

  void fingerDown(std::int64_t platformId, Vec2 position);
  void fingerMove(std::int64_t platformId, Vec2 position);
  /** A finger lifted, or taken away by the system (`canceled`): both end the touch. */
  void fingerUp(std::int64_t platformId, Vec2 position);

  /** Something of this frame waits for the next one (a release spread over two frames). */
  [[nodiscard]] bool holdsBack() const { return !deferred_.empty(); }

  /** Fingers down now (those ended this frame excluded once the next frame began). */
  [[nodiscard]] std::size_t fingersDown() const { return fingers_.size(); }

 private:
  int touchId(std::int64_t platformId);

  std::vector<std::function<void()>> deferred_;
  std::map<std::int64_t, int> fingers_;
  std::vector<std::int64_t> fingersBegun_;
  bool mouseWentDown_ = false;  ///< the left button went down in this frame
  bool mouseTouching_ = false;  ///< the left button is down as touch 0
  int nextFinger_ = 1;
};

}  // namespace quillon::engine
