/** @file The UI objects every scene builder makes: canvas, plain and stretched objects, labels, pictures, buttons. */
#pragma once

#include <string>

#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/World.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::scenes {

/**
 * Makes the canvas objects of the menu, level, line-tool and extras scenes, one way for all.
 * Each builder keeps its own look (colours, sizes, corner radii) and passes it in. Objects are
 * named by the caller: the driver's `click:NAME` presses a button by its object name, and the
 * snapshots list labels by theirs, so a button's caption is always "<button>Caption".
 */
class UiKit {
 public:
  /// How a label's text is drawn; the defaults are the engine's own.
  struct TextStyle {
    float fontSize = 48;
    engine::Color color = engine::Color::rgb(255, 255, 255);
    bool bold = false;
    engine::TextAlign align = engine::TextAlign::Center;
  };

  /// The scene's "Canvas", over the whole screen; the parent of every other UI object.
  static engine::Transform& canvas(engine::World& world);
  /// An object of `size`, anchored at `anchor` of `parent` (0..1 each way) and moved by `position`.
  static engine::GameObject& node(engine::World& world, engine::Transform& parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
  /// An object over the whole of `parent` (panels, captions).
  static engine::GameObject& stretched(engine::World& world, engine::Transform& parent, const std::string& name);
  /// A label placed as `node` places it.
  static engine::Text& label(engine::World& world, engine::Transform& parent, const std::string& name,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, const TextStyle& style,
                             const std::string& text = {});
  /// A picture placed as `node` places it; it keeps its proportions and lets presses through.
  static engine::Image& picture(engine::World& world, engine::Transform& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                const std::string& resource, engine::Color color = engine::Color{});
  /// A flat backdrop of `color` with rounded corners on `owner` (it takes presses).
  static engine::Image& backdrop(engine::GameObject& owner, engine::Color color, float cornerRadius);
  /// A button placed as `node` places it: a backdrop that takes presses, no listener yet.
  static engine::Button& button(engine::World& world, engine::Transform& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                float cornerRadius);
  /// The caption of `button`, "<button>Caption", over the whole button.
  static engine::Text& caption(engine::World& world, engine::Button& button, const TextStyle& style,
                               const std::string& text);
};

}  // namespace quillon::scenes
