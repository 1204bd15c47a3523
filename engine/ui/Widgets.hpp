/** @file The UI widgets: text label, image, button, toggle, toggle group, scroll list. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace quillon::engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/** A text label drawn inside its RectTransform. */
class Text : public Component {
 public:
  std::string text;
  float fontSize = 48;
  Color color = Color::rgb(255, 255, 255);
  TextAlign align = TextAlign::Center;
  bool bold = false;
};

/** A picture (resource name) or a flat colour drawn over its RectTransform. */
class Image : public Component {
 public:
  std::string picture;
  Color color{};
  /** Fraction shown from the left (progress bars). */
  float fillAmount = 1;
  bool preserveAspect = false;
  /** Rounded corners radius in canvas units (0 = square), for panels and buttons. */
  float cornerRadius = 0;
  /** Takes pointer hits (blocks what lies below). */
  bool raycastTarget = true;
};

/** Calls its listeners on press (pointer down), release (pointer up) and click (down and up on it). */
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick, onPress, onRelease;

  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void Press();
  void Release();
  void Click();
  /** Press, release and click, as a tap on the button does. */
  void Tap();
  [[nodiscard]] bool pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

class ToggleGroup;

/** An on/off switch; a tap flips it. With a group, switching one on switches the others off. */
class Toggle : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void(bool)>> onValueChanged;
  Ref<ToggleGroup> group;
  /** Shown while on (a check mark object), hidden while off; optional. */
  Ref<GameObject> graphic;

  [[nodiscard]] bool isOn() const { return isOn_; }
  /** Sets the state and calls the listeners when it changed. */
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void Tap();
  void Awake() override;

 private:
  bool isOn_ = false;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  /** Called by a toggle of the group that was switched on. */
  void NotifyToggleOn(Toggle& on);
  [[nodiscard]] std::vector<Toggle*> toggles() const;
};

/**
 * A scroll list: `content` is moved inside this object's rectangle by drags and the wheel.
 * `normalizedPosition` is 1 at the top (or left) and 0 at the end.
 *
 * A drag of the primary pointer (first touch, else the left mouse button) that starts inside
 * the list and moves more than `dragThreshold` canvas units scrolls it; the button under the
 * pointer then gets no click, so dragging across a list of buttons presses none of them.
 */
class ScrollRect : public Component {
 public:
  Ref<GameObject> content;
  bool vertical = true;
  bool horizontal = false;
  [[nodiscard]] float normalizedPosition() const { return normalized_; }
  void SetNormalizedPosition(float v);
  /** Moves the content by a drag of `delta` canvas units. */
  void Scroll(Vec2 delta);

  float dragThreshold = 24;
  /** Canvas units one notch of the mouse wheel scrolls, while the pointer is over the list. */
  float wheelStep = 120;
  void Update() override;
  /** It follows the pointer and the wheel alone (no drift after a drag). */
  [[nodiscard]] bool atRest() const override { return !dragging_; }

 private:
  void scrollByWheel();
  void apply();
  float normalized_ = 1;
  bool dragging_ = false;
  bool scrolled_ = false;
  float travelled_ = 0;
  Vec2 last_{};
};

}  // namespace quillon::engine
