/** @file The scene builders' UI objects. */
#include "scenes/UiKit.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace quillon::scenes {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::World;

// Creates UI objects from a few shared steps, so that the scene builders differ in looks but not
// in structure. The canvas comes first, since the other objects need a parent below it. Placed
// objects go through node and full-size ones through stretched; labels, pictures and buttons then
// add their component to the object they get back. The returned references belong to objects held
// by the world.
Transform& UiKit::canvas(World& world) {
  GameObject& o = world.Create("Canvas");
  o.AddComponent<engine::Canvas>();
  o.AddComponent<engine::RectTransform>().stretch();
  return o.transform();
}

GameObject& UiKit::node(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                        Vec2 size) {
  GameObject& o = world.Create(name, &parent);
  o.AddComponent<engine::RectTransform>().place(anchor, position, size);
  return o;
}

GameObject& UiKit::stretched(World& world, Transform& parent, const std::string& name) {
  GameObject& o = world.Create(name, &parent);
  o.AddComponent<engine::RectTransform>().stretch();
  return o;
}

namespace {

// Shared by label and caption, which differ just in how the object is placed.
engine::Text& styledText(GameObject& o, const UiKit::TextStyle& style, const std::string& text) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = style.fontSize;
  t.color = style.color;
  t.bold = style.bold;
  t.align = style.align;
  return t;
}

}  // namespace

engine::Text& UiKit::label(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                           Vec2 size, const TextStyle& style, const std::string& text) {
  return styledText(node(world, parent, name, anchor, position, size), style, text);
}

engine::Image& UiKit::picture(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                              Vec2 size, const std::string& resource, engine::Color color) {
  auto& i = node(world, parent, name, anchor, position, size).AddComponent<engine::Image>();
  i.picture = resource;
  i.color = color;
  i.preserveAspect = true;
  // Without this, a picture on top of a button would catch the press meant for the button.
  i.raycastTarget = false;
  return i;
}

engine::Image& UiKit::backdrop(GameObject& owner, engine::Color color, float cornerRadius) {
  auto& back = owner.AddComponent<engine::Image>();
  back.color = color;
  back.cornerRadius = cornerRadius;
  return back;
}

engine::Button& UiKit::button(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                              Vec2 size, engine::Color color, float cornerRadius) {
  GameObject& o = node(world, parent, name, anchor, position, size);
  // The backdrop gives the button its visible area and takes the presses; the Button component is
  // added to the same object.
  backdrop(o, color, cornerRadius);
  return o.AddComponent<engine::Button>();
}

engine::Text& UiKit::caption(World& world, engine::Button& button, const TextStyle& style, const std::string& text) {
  // The name is taken from the button as it is now: "Start" gives "StartCaption", and a later
  // renaming does not carry over.
  return styledText(stretched(world, button.transform(), button.gameObject().name + "Caption"), style, text);
}

}  // namespace quillon::scenes
