/** @file The mouse and fingers as Input's pointer: taps within one frame, finger ids, moves of unknown fingers. */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Input.hpp"
#include "engine/PointerFeed.hpp"

namespace quillon::engine {
namespace {

// Feeds mouse and finger events to a PointerFeed and reads back what Input shows for the frame. A
// release that comes in the same frame as its press is held back until the next frame, so that
// game code sees both phases. Input is static state shared by all tests, so it is reset before and
// after each one, and frames are advanced by hand without an engine.
class PointerFeedTest : public ::testing::Test {
 protected:
  PointerFeedTest() { Input::resetAll(); }
  ~PointerFeedTest() override { Input::resetAll(); }

  /// A new frame as the engine runs it: Input's edges cleared, then the feed's held-back events.
  void nextFrame() {
    Input::beginFrame();
    // Must come after Input's own beginFrame, which would otherwise clear the released edge before
    // anyone had read it.
    feed.beginFrame();
  }
  // Returns a copy, so it is a snapshot that later events do not change; empty when no touch has
  // that id.
  static std::optional<Touch> touch(int id) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == id) return t;
    return std::nullopt;
  }

  PointerFeed feed;
};

TEST_F(PointerFeedTest, AClickWithinOneFrameIsSeenDownThenUp) {
  feed.mouseDown(0, {10, 20});
  feed.mouseUp(0, {12, 20});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The release is already fed but waits, or the press would be over before a frame had seen it.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ASSERT_TRUE(touch(PointerFeed::kMouseFinger));
  EXPECT_EQ(touch(PointerFeed::kMouseFinger)->phase, TouchPhase::Began);

  nextFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_TRUE(touch(PointerFeed::kMouseFinger));
  EXPECT_EQ(touch(PointerFeed::kMouseFinger)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::mousePosition(), (Vec2{12, 20}));

  nextFrame();
  // An ended touch is shown for one frame and then dropped.
  EXPECT_FALSE(touch(PointerFeed::kMouseFinger));
}

TEST_F(PointerFeedTest, AReleaseInALaterFrameIsNotHeldBack) {
  feed.mouseDown(0, {10, 20});
  nextFrame();
  feed.mouseMove({30, 20}, true);
  EXPECT_EQ(touch(PointerFeed::kMouseFinger)->phase, TouchPhase::Moved);
  feed.mouseUp(0, {40, 20});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(touch(PointerFeed::kMouseFinger)->phase, TouchPhase::Ended);
}

TEST_F(PointerFeedTest, OtherButtonsAreNoTouchAndOddButtonsAreIgnored) {
  feed.mouseDown(1, {5, 5});
  feed.mouseUp(1, {5, 5});
  EXPECT_TRUE(Input::GetMouseButtonUp(1));  // not held back: no touch to lose
  // A button number outside the usual ones leaves no touch and raises no error.
  feed.mouseDown(7, {5, 5});
  feed.mouseMove({6, 6}, false);
  EXPECT_TRUE(Input::touches().empty());
}

TEST_F(PointerFeedTest, ADragThatBeganOutsideTheGameIsNoTouch) {
  // The button is reported as held, but no mouseDown came first, so no touch starts; the pointer
  // position still follows.
  feed.mouseMove({30, 20}, true);
  feed.mouseUp(0, {40, 20});
  EXPECT_TRUE(Input::touches().empty());
  EXPECT_EQ(Input::mousePosition(), (Vec2{40, 20}));
}

TEST_F(PointerFeedTest, FingersGetSmallIdsOfTheirOwnWhateverThePlatformCallsThem) {
  feed.fingerDown(90001, {100, 100});
  feed.fingerDown(-4, {300, 100});
  ASSERT_EQ(Input::touchCount(), 2);
  // Ids are given in order of arrival: 90001 becomes 1 and -4 becomes 2.
  EXPECT_TRUE(touch(1));
  EXPECT_TRUE(touch(2));
  nextFrame();
  feed.fingerMove(-4, {320, 110});
  EXPECT_EQ(touch(2)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch(2)->position, (Vec2{320, 110}));
  EXPECT_EQ(touch(1)->phase, TouchPhase::Stationary);
  feed.fingerUp(90001, {100, 100});
  EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(feed.fingersDown(), 1u);
  nextFrame();
  // A new finger never takes the id of one still down.
  feed.fingerDown(90001, {50, 50});
  // Finger 2 is still down and finger 1 has ended, yet the next id is 3, even though the platform
  // number is the same as before.
  EXPECT_EQ(touch(3)->phase, TouchPhase::Began);
}

TEST_F(PointerFeedTest, EachFingerTappedWithinOneFrameBeginsThenEnds) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> fingers;
  };
  for (const Case& c : {Case{"one finger", {7}}, Case{"two fingers together", {7, 8}}}) {
    SCOPED_TRACE(c.name);
    Input::resetAll();
    // A feed of its own per case, so ids and held-back releases do not carry over; the frame is
    // therefore advanced by hand below, as nextFrame works on the fixture's feed.
    PointerFeed f;
    for (std::int64_t id : c.fingers) {
      f.fingerDown(id, {1, 1});
      f.fingerUp(id, {1, 1});
    }
    ASSERT_EQ(Input::touchCount(), static_cast<int>(c.fingers.size()));
    for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Began);
    Input::beginFrame();
    f.beginFrame();
    ASSERT_EQ(Input::touchCount(), static_cast<int>(c.fingers.size()));
    for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(f.fingersDown(), 0u);
  }
}

TEST_F(PointerFeedTest, AFingerFirstSeenMovingBeginsAndOneNeverSeenCannotEnd) {
  // This finger was never down, so its release is dropped instead of making an ended touch.
  feed.fingerUp(5, {1, 1});
  EXPECT_TRUE(Input::touches().empty());
  feed.fingerMove(6, {2, 2});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace quillon::engine
