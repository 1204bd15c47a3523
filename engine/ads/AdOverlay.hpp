/** @file The canvas on which the advertising and consent layer draws: banner strip, full-screen ads, consent form. */
#pragma once

#include <string>

#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::engine::ads {

/**
 * The layer's own canvas "AdOverlay", drawn above every scene canvas and kept across scene
 * loads, made in the current world the first time something is shown. The helpers make the
 * few kinds of UI objects the layer needs; the window back end draws them like any UI.
 */
class AdOverlay {
 public:
  AdOverlay() = delete;

  /** Draw order of the overlay: above the game's canvases. */
  static constexpr int kSortOrder = 1000;

  /** The overlay canvas of the current world (made when missing). */
  [[nodiscard]] static Transform& root();

  /** A UI object with a rectangle placed at `anchor` (fractions of the parent). */
  static GameObject& node(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size);
  /** A node with a flat-coloured, hit-blocking image. */
  static GameObject& panel(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                           Color color, float cornerRadius = 0);
  /** A node with a text label. */
  static Text& label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& text, float fontSize, Color color = Color::rgb(255, 255, 255));
  /** A rounded button with a caption. */
  static Button& button(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                        const std::string& caption, Color color);
};

}  // namespace quillon::engine::ads
