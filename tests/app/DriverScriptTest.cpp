/** @file The script tokens both drivers share: how they read, what they run, and the programs' own tokens first. */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverScript.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::app {
namespace {

using Kind = DriverScript::Step::Kind;

// Checks script handling on two levels: Split and Read work on plain text without an engine, and
// Play runs through a fixture with a headless engine and one canvas. Button listeners and the
// program's own token both append to clicks, so that one list shows the order in which a script
// acted. The fixture's play() builds a new DriverScript on each call, while engine, clicks and
// settled last for the whole test. A second play therefore adds to what the first left, and frames
// are compared as differences.
DriverScript::Token token(const std::string& text) {
  const auto tokens = DriverScript::Split(text);
  EXPECT_EQ(tokens.size(), 1u) << text;
  // EXPECT_EQ does not leave the helper, so the empty case still needs a value: front() on an
  // empty vector is undefined.
  return tokens.empty() ? DriverScript::Token{} : tokens.front();
}

TEST(DriverScript, SplitsAtWhiteSpaceAndAtTheFirstColon) {
  // The leading blanks, the tab and the newline between blanks must not produce empty tokens, so
  // four remain.
  const auto t = DriverScript::Split("  right\tclick:A:B \n frames:3 end");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].head, "right");
  EXPECT_FALSE(t[0].hasArg);
  EXPECT_EQ(t[1].head, "click");
  EXPECT_EQ(t[1].arg, "A:B");
  EXPECT_EQ(t[1].text, "click:A:B");
  EXPECT_TRUE(t[2].hasArg);
  EXPECT_TRUE(DriverScript::Split(" \n ").empty());
}

TEST(DriverScript, ReadsTheSharedTokensAndRefusesBadArguments) {
  struct Case {
    const char* text;
    // Empty means that Read must refuse the text.
    std::optional<Kind> kind;
    // The zero defaults are checked too: a click must leave frames and seconds at 0, and a wait
    // must leave frames at 0.
    long frames = 0;
    double seconds = 0;
  };
  // Zero is a valid count or time. Refused are a sign even when it is a plus, a fraction of a
  // frame, a count too large for the type, a time that is not finite, and letters after the number
  // as in 2s.
  const Case cases[] = {
      {"click:PlayButton", Kind::Click}, {"frames:0", Kind::Frames, 0},
      {"frames:12", Kind::Frames, 12},   {"wait:1.5", Kind::Wait, 0, 1.5},
      {"wait:0", Kind::Wait, 0, 0},      {"click:", std::nullopt},
      {"click", std::nullopt},           {"frames:-3", std::nullopt},
      {"frames:2.5", std::nullopt},      {"frames:+4", std::nullopt},
      {"frames:", std::nullopt},         {"frames:99999999999999999999999", std::nullopt},
      {"wait:soon", std::nullopt},       {"wait:-1", std::nullopt},
      {"wait:inf", std::nullopt},        {"wait:nan", std::nullopt},
      {"wait:2s", std::nullopt},         {"right", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto step = DriverScript::Read(token(c.text));
    // Comparing both sides here makes *c.kind below valid: once a step exists, the case has a
    // kind.
    ASSERT_EQ(step.has_value(), c.kind.has_value()) << c.text;
    if (!step) continue;
    EXPECT_EQ(step->kind, *c.kind) << c.text;
    EXPECT_EQ(step->frames, c.frames) << c.text;
    EXPECT_DOUBLE_EQ(step->seconds, c.seconds) << c.text;
    EXPECT_EQ(step->token, c.text);
  }
  EXPECT_EQ(DriverScript::Read(token("click:Play"))->name, "Play");
}

class DriverScriptRun : public ::testing::Test {
 protected:
  DriverScriptRun() {
    auto b = std::make_unique<engine::HeadlessBackend>();
    engine = std::make_unique<engine::Engine>(std::move(b));
    auto& c = engine->world().Create("Canvas");
    c.AddComponent<engine::Canvas>();
    c.AddComponent<engine::RectTransform>().stretch();
    canvas = &c.transform();
    // This frame runs before each test body, so a test must take its own starting count.
    engine->step();
  }

  // Positions are offsets from the canvas centre. Buttons placed at -300 and 300 are 600 apart and
  // 200 wide, so they do not overlap.
  engine::Button& button(const std::string& name, engine::Vec2 position) {
    auto& o = engine->world().Create(name, canvas);
    o.AddComponent<engine::RectTransform>().place({0.5f, 0.5f}, position, {200, 100});
    o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<engine::Button>();
    // The name is captured by copy because the listener runs long after the reference parameter
    // has gone.
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  /// Plays a script with a program's own token "own" (and "broken", which fails).
  bool play(const std::string& script, std::string& error) {
    DriverScript s(*engine, [this] { ++settled; });
    return s.Play(
        script,
        [this](const DriverScript::Token& t, std::string& why) {
          // The whole text is compared, so a token such as own:1 would not match and would be
          // handed back.
          if (t.text == "own") {
            clicks.push_back("own");
            return DriverScript::Outcome::Done;
          }
          if (t.text == "broken") {
            why = "broken is broken";
            return DriverScript::Outcome::Failed;
          }
          // Handing the token back lets the shared tokens such as click and frames have their
          // turn.
          return DriverScript::Outcome::NotMine;
        },
        error);
  }

  [[nodiscard]] long long frame() const { return static_cast<long long>(engine::Time::frameCount()); }

  std::unique_ptr<engine::Engine> engine;
  // Points into the engine's world and is not owned; button() uses it as the parent.
  engine::Transform* canvas = nullptr;
  std::vector<std::string> clicks;
  int settled = 0;
};

TEST_F(DriverScriptRun, FramesAndWaitRunFramesOfFrameTime) {
  std::string error;
  struct Case {
    const char* script;
    long long frames;
  };
  // One second is 60 frames, so wait:0.5 frames:2 gives 30 + 2 = 32, and a zero runs no frame at
  // all.
  for (const Case c : {Case{"frames:7", 7}, Case{"wait:1", 60}, Case{"wait:0.5 frames:2", 32}, Case{"wait:0", 0},
                       Case{"frames:0", 0}}) {
    const long long before = frame();
    ASSERT_TRUE(play(c.script, error)) << c.script << ": " << error;
    EXPECT_EQ(frame() - before, c.frames) << c.script;
  }
}

TEST_F(DriverScriptRun, AClickPressesTheButtonAndSettlesOnce) {
  button("Play", {-300, 0});
  button("Level (2)", {300, 0});
  std::string error;
  // The underscore in Level_(2) matches the space in the button's name, since a space would end
  // the token. The own token does not settle, which leaves two calls for two clicks.
  ASSERT_TRUE(play("click:Play own click:Level_(2)", error)) << error;
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "own", "Level (2)"}));
  EXPECT_EQ(settled, 2);
}

TEST_F(DriverScriptRun, AClickNoPlayerCouldMakeIsRefusedWithItsReason) {
  // An inactive object and a button that is not interactable are separate reasons for refusal, and
  // both differ from a name that is not in the scene.
  button("Hidden", {0, 0}).gameObject().SetActive(false);
  engine::Button& off = button("Off", {300, 0});
  off.interactable = false;
  std::string error;
  EXPECT_FALSE(play("click:Nothing", error));
  EXPECT_EQ(error, "no button named 'Nothing' in the scene");
  EXPECT_FALSE(play("click:Hidden", error));
  EXPECT_NE(error.find("'click:Hidden' is not available: a player cannot press Hidden now"), std::string::npos)
      << error;
  EXPECT_FALSE(play("click:Off", error));
  EXPECT_NE(error.find("cannot press Off now"), std::string::npos) << error;
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(settled, 0);
}

TEST_F(DriverScriptRun, ItStopsAtTheFirstTokenNothingTakesAndKeepsWhatRanBefore) {
  button("Play", {0, 0});
  std::string error;
  const long long before = frame();
  // The own token and the three frames stay done when jump is refused, and click:Play behind it is
  // not reached.
  EXPECT_FALSE(play("own frames:3 jump click:Play", error));
  EXPECT_EQ(error, "unknown script token 'jump'");
  EXPECT_EQ(clicks, std::vector<std::string>{"own"});
  EXPECT_EQ(frame() - before, 3);

  // A failed own token ends the script with the handler's text unchanged. The list still holds the
  // single entry from the first play.
  EXPECT_FALSE(play("broken click:Play", error));
  EXPECT_EQ(error, "broken is broken");
  EXPECT_EQ(clicks, std::vector<std::string>{"own"});
}

TEST_F(DriverScriptRun, AHugeCountStopsAfterAnHourOfGameTime) {
  std::string error;
  const long long before = frame();
  // Play succeeds here: the count is cut at kMaxFrames rather than refused.
  ASSERT_TRUE(play("frames:9000000000000", error)) << error;
  EXPECT_EQ(frame() - before, DriverScript::kMaxFrames);
}

}  // namespace
}  // namespace quillon::app
