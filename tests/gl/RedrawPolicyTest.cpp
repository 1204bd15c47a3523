/** @file The redraw decision both back ends share: change and motion at the display's rate, a lone dance at a low one.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/gl/GlRenderer.hpp"
#include "engine/gl/RedrawPolicy.hpp"

namespace quillon::testing {
namespace {

using engine::FrameStats;
using engine::RedrawPolicy;

// Plays one second of 60 frames after a first drawn frame; says how many of them were drawn.
int drawnInOneSecond(const FrameStats& scene, bool pictureChanges) {
  RedrawPolicy policy;
  std::uint64_t sig = 1;
  // The first due() and drawn() pair gives the policy a picture to compare with: from here on it
  // knows signature 1 and what that scene was doing.
  EXPECT_TRUE(policy.due(sig, 1.0 / 60));
  policy.drawn(sig, scene);
  int drawn = 0;
  for (int f = 0; f < 60; ++f) {
    // Raising the signature before asking gives this frame a value the policy has not seen, so
    // each of the 60 frames counts as a change.
    if (pictureChanges) ++sig;
    // A refused frame is not reported through drawn(), so its 1/60 s adds to the time since the
    // last picture until the dance's interval is reached.
    if (!policy.due(sig, 1.0 / 60)) continue;
    policy.drawn(sig, scene);
    ++drawn;
  }
  return drawn;
}

// The cover goes into the ui part and the motion into the scene part, so a case can have a dance
// running that nobody sees. Fields not set here keep their defaults.
FrameStats with(bool walk, bool dance, int particles, bool covered = false) {
  FrameStats s;
  s.scene.poseAnimating = walk;
  s.scene.dancing = dance;
  s.scene.particles = particles;
  s.ui.coversScreen = covered;
  return s;
}

TEST(RedrawPolicy, DrawsChangeAndMotionEveryFrameAndALoneDanceAtItsLowRate) {
  struct Case {
    std::string what;
    FrameStats scene;
    bool pictureChanges;
    int drawn;
  };
  // The lone dance takes its expected count from kDanceRate, so the row follows a change of that
  // constant. Pictures can only fall on steps of 1/60 s, which matters when choosing a rate that
  // does not divide 60 evenly.
  const Case cases[] = {
      {"a still screen", with(false, false, 0), false, 0},
      {"a changing picture", with(false, false, 0), true, 60},
      {"a walk", with(true, false, 0), false, 60},
      {"particles", with(false, false, 12), false, 60},
      {"a dance on a still screen", with(false, true, 0), false, static_cast<int>(RedrawPolicy::kDanceRate)},
      {"a dance with confetti", with(false, true, 30), false, 60},
      {"a dance while the camera flies", with(false, true, 0), true, 60},
      {"a dance behind an opaque panel", with(false, true, 0, true), false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(drawnInOneSecond(c.scene, c.pictureChanges), c.drawn) << c.what;
}

TEST(RedrawPolicy, OnlyAFrameDueForTheDanceAloneMayBeDrawnInPart) {
  RedrawPolicy policy;
  const FrameStats dance = with(false, true, 0);
  ASSERT_TRUE(policy.due(5, 0.02));
  EXPECT_FALSE(policy.danceOnly()) << "the first frame";
  policy.drawn(5, dance);
  // The signature stays 5 and a full dance interval has passed, so the dance is the only reason
  // left to draw.
  ASSERT_TRUE(policy.due(5, 1.0 / RedrawPolicy::kDanceRate));
  EXPECT_TRUE(policy.danceOnly());
  policy.drawn(5, dance);
  // Both reasons hold here, the interval and the new signature 6. The change must win, because a
  // partial picture would leave the rest of the screen stale.
  ASSERT_TRUE(policy.due(6, 1.0 / RedrawPolicy::kDanceRate)) << "the picture changed as well";
  EXPECT_FALSE(policy.danceOnly());
  policy.drawn(6, dance);
  policy.invalidate();
  ASSERT_TRUE(policy.due(6, 1.0 / RedrawPolicy::kDanceRate));
  EXPECT_FALSE(policy.danceOnly()) << "the window was exposed";
  // What moves is judged from the scene reported with the last drawn picture, so the walk recorded
  // here decides the answer for the next frame.
  policy.drawn(6, with(true, true, 0));
  ASSERT_TRUE(policy.due(6, 1.0 / RedrawPolicy::kDanceRate));
  EXPECT_FALSE(policy.danceOnly()) << "a walk moves more than the dancer";
  policy.drawn(6, dance);
  // danceOnly() answers for the latest due() call, so it has to be read after that call and is
  // false when the frame was refused.
  EXPECT_FALSE(policy.due(6, 0.01));
  EXPECT_FALSE(policy.danceOnly()) << "not drawn at all";
}

TEST(RedrawPolicy, AnInvalidatedFrameIsDrawnOnceThoughNothingChanged) {
  RedrawPolicy policy;
  ASSERT_TRUE(policy.due(7, 0.016));
  policy.drawn(7, FrameStats{});
  EXPECT_FALSE(policy.due(7, 0.016));
  policy.invalidate();
  ASSERT_TRUE(policy.due(7, 0.016));
  policy.drawn(7, FrameStats{});
  EXPECT_FALSE(policy.due(7, 0.016));
}

TEST(RedrawPolicy, SlowFramesDrawTheDanceEachTimeItsIntervalHasPassed) {
  RedrawPolicy policy;
  FrameStats dance = with(false, true, 0);
  ASSERT_TRUE(policy.due(3, 0.2));
  policy.drawn(3, dance);
  // At 5 frames a second every frame is already past the dance's interval.
  for (int f = 0; f < 5; ++f) {
    // Signature 3 never changes, so elapsed time alone makes these frames due. That holds while
    // kDanceRate is at least 5, since 1/5 s is the step.
    ASSERT_TRUE(policy.due(3, 0.2)) << f;
    policy.drawn(3, dance);
  }
}

// The loop of a screen at rest waits for the picture's next due time: a frame woken then is drawn.
TEST(RedrawPolicy, SaysWhenTheNextPictureIsDueIfNothingChanges) {
  // Infinity stands for no picture due until something changes, which lets a waiting loop tell it
  // from any real delay.
  constexpr double kNever = std::numeric_limits<double>::infinity();
  struct Case {
    std::string what;
    FrameStats scene;
    bool changedLast;
    double dueIn;
  };
  const double interval = 1.0 / RedrawPolicy::kDanceRate;
  const Case cases[] = {
      {"a still screen", with(false, false, 0), false, kNever},
      {"a dance on a still screen", with(false, true, 0), false, interval - 1.0 / 60},
      {"a dance behind an opaque panel", with(false, true, 0, true), false, kNever},
      {"a walk", with(true, false, 0), false, 0},
      {"particles", with(false, false, 3), false, 0},
      {"a picture that just changed (it may go on)", with(false, false, 0), true, 0},
  };
  for (const Case& c : cases) {
    RedrawPolicy policy;
    ASSERT_TRUE(policy.due(1, 1.0 / 60));
    EXPECT_EQ(policy.pictureDueIn(), 0) << "the first frame is drawn whatever it shows";
    policy.drawn(1, c.scene);
    EXPECT_EQ(policy.pictureDueIn(), 0) << c.what << ": the picture changed, what changes may go on";
    // One more frame, changing the picture or showing the same.
    const std::uint64_t sig = c.changedLast ? 2 : 1;
    // Still and dancing scenes are refused here and keep their old picture, while walks, particles
    // and the changed signature are drawn a second time. The refused 1/60 s is why the dance row
    // expects its interval less one frame: at a rate of 20 that would be 0.05 - 0.0167 = 0.0333 s.
    if (policy.due(sig, 1.0 / 60)) policy.drawn(sig, c.scene);
    const double dueIn = policy.pictureDueIn();
    // Infinity is compared exactly, because the difference of two infinities is not a number and a
    // tolerance means nothing there.
    if (c.dueIn == kNever)
      EXPECT_EQ(dueIn, kNever) << c.what;
    else
      EXPECT_NEAR(dueIn, c.dueIn, 1e-3) << c.what;
    // The two steps add up to the promised delay, as a refused due() still counts its time. With
    // 0.0333 s left, 0.03 s is too early and a further 0.0033 s is enough.
    if (dueIn > 0 && dueIn < kNever) {
      EXPECT_FALSE(policy.due(sig, dueIn * 0.9)) << c.what << ": not before";
      EXPECT_TRUE(policy.due(sig, dueIn * 0.1)) << c.what << ": drawn in the frame woken at that time";
    }
  }
  RedrawPolicy policy;
  ASSERT_TRUE(policy.due(1, 1.0 / 60));
  policy.drawn(1, with(false, false, 0));
  policy.invalidate();
  EXPECT_EQ(policy.pictureDueIn(), 0) << "a resized or exposed window";
}

}  // namespace
}  // namespace quillon::testing
