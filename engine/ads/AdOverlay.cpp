/** @file The layer's overlay canvas and its UI helpers. */
#include "engine/ads/AdOverlay.hpp"

#include "engine/World.hpp"
#include "engine/ui/Canvas.hpp"

namespace quillon::engine::ads {

// Builds the canvas of the advertising layer and the UI objects under it. root() finds or creates
// the canvas and gives the transform to pass as a parent. node() makes an object with its
// rectangle, panel() and label() add an image or a text to one, and button() combines the two. The
// world owns the objects, so the returned references own nothing.
Transform& AdOverlay::root() {
  World& world = World::current();
  // Looked up rather than cached: a new world (tests, a restart) has no overlay yet.
  for (Canvas* c : world.FindComponents<Canvas>())
    if (c->sortOrder == kSortOrder && c->gameObject().name == "AdOverlay") return c->transform();
  // The new object is still buffered this frame, but FindComponents visits buffered objects too,
  // so a second call finds it. The name and sort order must match the test above, or each call
  // would add another canvas.
  GameObject& o = world.Create("AdOverlay");
  auto& canvas = o.AddComponent<Canvas>();
  canvas.sortOrder = kSortOrder;
  o.AddComponent<RectTransform>().stretch();
  World::DontDestroyOnLoad(o);
  return o.transform();
}

GameObject& AdOverlay::node(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = World::current().Create(name, &parent);
  o.AddComponent<RectTransform>().place(anchor, position, size);
  return o;
}

GameObject& AdOverlay::panel(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                             Color color, float cornerRadius) {
  GameObject& o = node(name, parent, anchor, position, size);
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return o;
}

Text& AdOverlay::label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                       const std::string& text, float fontSize, Color color) {
  GameObject& o = node(name, parent, anchor, position, size);
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Button& AdOverlay::button(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                          const std::string& caption, Color color) {
  // Radius and caption size follow the height: 80 units give a radius of 20 and a font size of 36.
  GameObject& o = panel(name, parent, anchor, position, size, color, size.y * 0.25f);
  auto& b = o.AddComponent<Button>();
  auto& text = label(name + " Label", o.transform(), {0.5f, 0.5f}, {0, 0}, size, caption, size.y * 0.45f);
  text.bold = true;
  text.gameObject().GetComponent<RectTransform>()->stretch();
  return b;
}

}  // namespace quillon::engine::ads
