/** @file UI layout, hit testing and the press/release/click sequence. */
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::engine::testing {
namespace {

// Builds a fresh world with one canvas for each test and checks where UI rectangles land, which
// widget a pointer reaches and what the widgets then do. Each button made by the helper writes its
// name to the shared event list on press, release and click, so a test reads the order of events
// back as plain strings. Pointer input is mostly queued on the back end and takes effect when the
// engine runs its next frames; some tests tap a widget directly instead. Coordinates are in canvas
// units, which equal pixels at the reference size of 1920 by 1080.
class UiTest : public EngineTest {
 protected:
  // The canvas has to exist before the first call of button(), which hangs its object under it
  // when no parent is given.
  UiTest() {
    auto& c = world().Create("Canvas");
    c.AddComponent<Canvas>();
    canvas = &c;
  }
  // The handlers run long after this call, so they hold their own copy of the name rather than the
  // caller's pointer. Objects created later lie on top of earlier siblings, so the order of calls
  // decides which of two overlapping buttons is hit.
  GameObject& button(const char* name, Vec2 anchor, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    auto& o = world().Create(name, &(parent ? parent : canvas)->transform());
    o.AddComponent<RectTransform>().place(anchor, pos, size);
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    std::string n = name;
    b.onPress.push_back([this, n] { events.push_back("press:" + n); });
    b.onRelease.push_back([this, n] { events.push_back("release:" + n); });
    b.onClick.push_back([this, n] { events.push_back("click:" + n); });
    return o;
  }
  GameObject* canvas;
  std::vector<std::string> events;
};

TEST_F(UiTest, AnchorsPlaceRectanglesInCanvasUnits) {
  // The anchor is the parent's corner at x 1920, y 0. The offset puts the centre at (1820, 50),
  // and half the size on each side gives x from 1720 to 1920 and y from 0 to 100.
  auto& o = button("b", {1, 0}, {-100, 50}, {200, 100});
  Rect r = o.GetComponent<RectTransform>()->rect();
  EXPECT_EQ(r, (Rect{1920 - 200, 0, 200, 100}));
  auto& child = world().Create("child", &o.transform());
  child.AddComponent<RectTransform>().stretch();
  EXPECT_EQ(child.GetComponent<RectTransform>()->rect(), r);
}

TEST_F(UiTest, CanvasScalesTheReferenceSizeToTheScreen) {
  // Both sides shrink by the same ratio, 1280 / 1920 = 720 / 1080, so the expected factor is the
  // same whether width or height sets it.
  Input::setScreenSize(1280, 720);
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 1280.0f / 1920.0f, 1e-5);
  // The size is set through static calls, not on the fixture, so it is put back for whatever runs
  // next.
  Input::setScreenSize(1920, 1080);
}

TEST_F(UiTest, ATapAtTheCentreOfAScreenRectangleReachesItsButtonAtAnyScreenSize) {
  auto& panel = world().Create("Panel", &canvas->transform());
  // The panel's centre is (1620, 200), so it spans x 1420 to 1820 and y 50 to 350. The inner
  // button hangs on its corner (1420, 350), has its centre at (1500, 290) and spans x 1440 to 1560
  // and y 250 to 330.
  panel.AddComponent<RectTransform>().place({1, 0}, {-300, 200}, {400, 300});
  auto& inner = button("inner", {0, 1}, {80, -60}, {120, 80}, &panel);
  button("other", {0.5f, 0.5f}, {}, {200, 200});
  const RectTransform& rt = *inner.GetComponent<RectTransform>();
  // A landscape phone in device pixels, a small window and the reference size itself.
  for (auto [w, h] : {std::pair{2402, 1081}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
    Input::setScreenSize(w, h);
    const Rect r = rt.screenRect();
    const float s = canvas->GetComponent<Canvas>()->scaleFactor();
    EXPECT_NEAR(r.width, 120 * s, 1e-3) << w;
    EXPECT_EQ(EventSystem::hit(world(), r.center()), &inner) << w;
    // Two pixels outside the button's corner the point is still within the panel, but the panel
    // has no Image, so there is nothing to hit.
    EXPECT_EQ(EventSystem::hit(world(), {r.x - 2, r.y - 2}), nullptr) << w;
    EXPECT_EQ(EventSystem::whyNotPressable(world(), inner), "") << w;
    // Emptied for each size, so that a tap which reaches nothing cannot pass on the events of the
    // size before.
    events.clear();
    backend->tapMouse(r.center());
    engine->runFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"press:inner", "release:inner", "click:inner"})) << w;
  }
  Input::setScreenSize(1920, 1080);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  // Anchors at a quarter and three quarters of 1920 put the centres at x 480 and 1440, both at y
  // 540, which are the points used below.
  button("left", {0.25f, 0.5f}, {}, {200, 200});
  button("right", {0.75f, 0.5f}, {}, {200, 200});
  backend->tapMouse({480, 540});
  engine->runFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"press:left", "release:left", "click:left"}));
  events.clear();
  // Down on the left button, up over the right one: release, no click.
  backend->schedule([] {
    Input::setMouse({480, 540});
    Input::pressMouse(0);
  });
  // The release comes one frame after the press. It is reported to the button that took the press,
  // not to the one now under the pointer.
  backend->schedule(
      [] {
        Input::setMouse({1440, 540});
        Input::releaseMouse(0);
      },
      1);
  engine->runFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"press:left", "release:left"}));
}

TEST_F(UiTest, TopmostButtonTakesTheHitAndHiddenOnesNone) {
  auto& under = button("under", {0.5f, 0.5f}, {}, {400, 400});
  // Both buttons share the centre (960, 540). This one is created second and lies on top, though
  // it is the smaller.
  button("over", {0.5f, 0.5f}, {}, {100, 100});
  backend->tapMouse({960, 540});
  engine->runFrames(2);
  EXPECT_EQ(events.back(), "click:over");
  events.clear();
  world().Find("over")->SetActive(false);
  backend->tapMouse({960, 540});
  engine->runFrames(2);
  EXPECT_EQ(events.back(), "click:under");
  events.clear();
  under.GetComponent<Button>()->interactable = false;
  // Tap() goes past the pointer and the hit test, yet it still respects interactable: not even a
  // press is reported.
  under.GetComponent<Button>()->Tap();
  EXPECT_TRUE(events.empty());
}

TEST_F(UiTest, TheMouseWheelScrollsTheListUnderThePointerOnly) {
  auto& view = world().Create("List", &canvas->transform());
  view.AddComponent<RectTransform>().place({0.5f, 0.5f}, {}, {400, 400});
  auto& content = world().Create("Content", &view.transform());
  auto& crt = content.AddComponent<RectTransform>();
  // Both anchors lie on the view's top edge and span its width, so a sizeDelta of 0 across means
  // as wide as the view, and 1600 is the full height. With the pivot at the top the content hangs
  // down from there.
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  crt.sizeDelta = {0, 1600};  // 1200 units more than the view shows
  auto& list = view.AddComponent<ScrollRect>();
  list.content = &content;
  engine->step();
  // The cases share one list, so their order matters. Three turns down move it by 0.3 of the 1200
  // spare units, 360 in all or 120 a turn. The pointer at (100, 100) is outside the view, which
  // spans x 760 to 1160, so 0.7 stays. Ten turns back would be 1200 units, but only 360 are left
  // and the position stops at 1, the top.
  struct Case {
    Vec2 pointer;
    float turns;
    float expected;
  };
  // Turning towards the user (negative) goes down the list; away brings the top back.
  for (Case c : {Case{{960, 540}, -3, 0.7f}, Case{{100, 100}, -3, 0.7f}, Case{{960, 540}, 10, 1.0f}}) {
    backend->schedule([c] {
      Input::setMouse(c.pointer);
      Input::scrollWheel({0, c.turns});
    });
    engine->step();
    EXPECT_NEAR(list.normalizedPosition(), c.expected, 1e-4) << c.pointer.x << " " << c.turns;
  }
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
  auto& g = world().Create("group").AddComponent<ToggleGroup>();
  std::vector<Toggle*> ts;
  for (int i = 0; i < 3; ++i) {
    auto& t = world().Create("t" + std::to_string(i)).AddComponent<Toggle>();
    t.group = &g;
    ts.push_back(&t);
  }
  ts[0]->SetIsOn(true);
  // Switching one on through a tap switches off the one that was on before, without the test
  // touching it.
  ts[2]->Tap();
  EXPECT_FALSE(ts[0]->isOn());
  EXPECT_TRUE(ts[2]->isOn());
  ts[2]->Tap();  // cannot switch the last one off
  EXPECT_TRUE(ts[2]->isOn());
  int changes = 0;
  ts[1]->onValueChanged.push_back([&](bool) { ++changes; });
  // The state may change here, but the handler added just above must not hear of it.
  ts[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, 0);
}

// What a scripted click may press is what a pointer at the button's centre would reach.
TEST_F(UiTest, AButtonIsPressableOnlyWhenActiveInteractableAndOnTopAtItsCentre) {
  auto& panel = world().Create("Panel", &canvas->transform());
  // The panel covers the whole canvas but has no Image, so it takes no presses away from the
  // buttons.
  panel.AddComponent<RectTransform>().stretch();
  auto& inPanel = button("InPanel", {0.5f, 0.5f}, {}, {200, 100}, &panel);
  auto& edge = button("Edge", {0.1f, 0.1f}, {}, {100, 100});
  auto& label = world().Create("Label", &edge.transform());
  label.AddComponent<RectTransform>().stretch();
  label.AddComponent<Image>();  // a part of the button: it takes the press for it
  // An empty answer means the button can be pressed; otherwise the text gives the reason, and the
  // checks below look only for its telling part.
  EXPECT_EQ(EventSystem::whyNotPressable(world(), inPanel), "");
  EXPECT_EQ(EventSystem::whyNotPressable(world(), edge), "");

  panel.SetActive(false);  // a closed popup
  // The button itself is still active; the hidden parent alone is enough.
  EXPECT_NE(EventSystem::whyNotPressable(world(), inPanel).find("hidden"), std::string::npos);
  panel.SetActive(true);

  inPanel.GetComponent<Button>()->interactable = false;
  EXPECT_NE(EventSystem::whyNotPressable(world(), inPanel).find("not interactable"), std::string::npos);
  inPanel.GetComponent<Button>()->interactable = true;

  // An overlay drawn later (a popup's dimmed background) covers both.
  auto& overlay = world().Create("Overlay", &canvas->transform());
  // Created after the panel and the edge button and stretched over the canvas, it lies on top at
  // both centres, (960, 540) and (192, 108).
  overlay.AddComponent<RectTransform>().stretch();
  overlay.AddComponent<Image>();
  EXPECT_NE(EventSystem::whyNotPressable(world(), inPanel).find("'Overlay' covers it"), std::string::npos);
  EXPECT_NE(EventSystem::whyNotPressable(world(), edge).find("'Overlay' covers it"), std::string::npos);
  overlay.GetComponent<Image>()->raycastTarget = false;  // a picture that lets presses through
  EXPECT_EQ(EventSystem::whyNotPressable(world(), edge), "");
}

}  // namespace
}  // namespace quillon::engine::testing
