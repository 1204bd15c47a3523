/** @file When a dance is drawn in part over the last picture, and when the whole picture is drawn again. */
#include <string>

#include <gtest/gtest.h>

#include "engine/gl/FrameCache.hpp"

namespace quillon::testing {
namespace {

using engine::FrameCache;
using engine::PixelBox;
using Route = FrameCache::Route;

const PixelBox kFigure{900, 230, 1080, 460};

// Draws one frame the way the renderer does: asks for the route, then reports it drawn.
Route frame(FrameCache& cache, bool danceOnly, int w = 1280, int h = 720, bool screenKeeps = false,
            PixelBox dance = kFigure, bool danced = true) {
  const Route r = cache.route(danceOnly, w, h, screenKeeps);
  cache.drawn(r, w, h, dance, danced);
  return r;
}

TEST(FrameCache, ADanceIsDrawnInPartOnlyOverAPictureThatHoldsTheLastFrameAtThisSize) {
  struct Case {
    std::string what;
    bool screenKeeps;
    Route first, second, afterResize, afterChange;
  };
  // A dancing screen: a changed first frame, a dance frame, a resize, then a change of the
  // picture (the back end asks what the screen keeps on dance frames only).
  const Case cases[] = {
      {"through the kept copy", false, Route::Whole, Route::Part, Route::Whole, Route::Whole},
      {"on a screen that keeps its last frame", true, Route::Direct, Route::OnScreen, Route::Direct, Route::Whole},
  };
  for (const Case& c : cases) {
    FrameCache cache;
    EXPECT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), c.first) << c.what << ": nothing drawn yet";
    EXPECT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), c.second) << c.what;
    EXPECT_EQ(frame(cache, true, 1280, 640, c.screenKeeps), c.afterResize) << c.what;
    EXPECT_EQ(frame(cache, false, 1280, 640, false), c.afterChange) << c.what << ": the picture changed";
    EXPECT_EQ(frame(cache, true, 1280, 640, c.screenKeeps), c.second) << c.what << ": dancing again";
  }
}

TEST(FrameCache, APictureDrawnPastTheCopyOrALostCopyMakesTheNextDanceFrameWhole) {
  FrameCache cache;
  frame(cache, true);
  ASSERT_EQ(frame(cache, true), Route::Part);
  // A frame drawn in place on the screen leaves the copy behind.
  ASSERT_EQ(frame(cache, true, 1280, 720, true), Route::OnScreen);
  EXPECT_EQ(frame(cache, true), Route::Whole);
  ASSERT_EQ(frame(cache, true), Route::Part);
  cache.lose();
  EXPECT_EQ(frame(cache, true), Route::Whole) << "the context was lost";
  EXPECT_EQ(frame(cache, true), Route::Part);
}

// A context given back holds neither the copy nor the screen's picture (a browser's canvas
// comes back blank), so the first dance frame after it is whole wherever the part would go.
TEST(FrameCache, AfterALostContextTheFirstDanceFrameIsWholeOnTheCopyAndOnAScreenThatKeeps) {
  struct Case {
    std::string what;
    bool screenKeeps;
    Route inPart, afterLoss;
  };
  const Case cases[] = {
      {"through the kept copy", false, Route::Part, Route::Whole},
      {"on a screen that keeps its last frame", true, Route::OnScreen, Route::Direct},
  };
  for (const Case& c : cases) {
    FrameCache cache;
    frame(cache, true, 1280, 720, c.screenKeeps);
    ASSERT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), c.inPart) << c.what;
    cache.lose();
    EXPECT_FALSE(cache.valid()) << c.what;
    EXPECT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), c.afterLoss) << c.what << ": the context was lost";
    EXPECT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), c.inPart) << c.what << ": drawn whole since";
  }
}

TEST(FrameCache, ScreensThatDoNotDanceAndMultisampledScreensDrawStraightToTheScreen) {
  FrameCache still;
  for (int f = 0; f < 3; ++f) EXPECT_EQ(frame(still, false, 1280, 720, false, {}, false), Route::Direct) << f;
  // A walk after the dance ended: the first frame still goes through the copy, then no more.
  FrameCache walk;
  frame(walk, true);
  EXPECT_EQ(frame(walk, false, 1280, 720, false, {}, false), Route::Whole);
  EXPECT_EQ(frame(walk, false, 1280, 720, false, {}, false), Route::Direct);
  FrameCache multisampled;
  multisampled.setAvailable(false);
  for (bool keeps : {false, true}) {
    EXPECT_EQ(frame(multisampled, true, 1280, 720, keeps), Route::Direct);
    EXPECT_EQ(frame(multisampled, true, 1280, 720, keeps), Route::Direct);
  }
  FrameCache empty;
  EXPECT_EQ(frame(empty, true, 0, 0), Route::Direct) << "a minimised window";
}

// A browser canvas that preserves its drawing buffer keeps its samples, so the back end may let
// a multisampled screen draw the dance in part on it; the copy stays out of use there.
TEST(FrameCache, AMultisampledScreenDrawsInPartOnlyOnTheBackEndsWordThatItKeepsItsSamples) {
  struct Case {
    std::string what;
    bool keepsSamples, screenKeeps;
    Route second;
  };
  const Case cases[] = {
      {"a window's multisampled back buffer", false, true, Route::Direct},
      {"a canvas that keeps its samples", true, true, Route::OnScreen},
      {"a canvas that keeps its samples, asked without its pixels", true, false, Route::Direct},
  };
  for (const Case& c : cases) {
    FrameCache cache;
    cache.setAvailable(false);
    cache.setScreenKeepsSamples(c.keepsSamples);
    EXPECT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), Route::Direct) << c.what << ": nothing drawn yet";
    EXPECT_EQ(frame(cache, true, 1280, 720, c.screenKeeps), c.second) << c.what;
    EXPECT_EQ(frame(cache, false, 1280, 720, c.screenKeeps), Route::Direct) << c.what << ": the picture changed";
  }
}

TEST(FrameCache, TheRedrawnBoxCoversWhereTheDancerWasAndWhereItIsClippedToTheScreen) {
  FrameCache cache;
  frame(cache, true, 1280, 720, false, {1200, 600, 1300, 760});
  EXPECT_EQ(cache.dirty({1100, 500, 1250, 700}, 1280, 720), (PixelBox{1100, 500, 1280, 720}));
  // The dancer left the screen: its old place is still redrawn, so no copy of it stays behind.
  EXPECT_EQ(cache.dirty({}, 1280, 720), (PixelBox{1200, 600, 1280, 720}));
  frame(cache, true, 1280, 720, false, {-50, -50, -10, -10});
  EXPECT_TRUE(cache.dirty({}, 1280, 720).empty());
}

// The pack screen: the dancer behind two opaque cards shows only in the gap between them.
TEST(FrameCache, WhatTheLastPicturesCoversHideIsLeftOutOfTheRedrawnBox) {
  const PixelBox left{770, 100, 977, 700}, right{1003, 100, 1210, 700};
  FrameCache cache;
  frame(cache, true);
  cache.drawn(Route::Part, 1280, 720, kFigure, true, {left, right});
  EXPECT_EQ(cache.dirty(kFigure, 1280, 720), (PixelBox{977, 230, 1003, 460}));
  // The covers belong to the picture they were drawn in: a frame without them gives the box back.
  cache.drawn(Route::Part, 1280, 720, kFigure, true);
  EXPECT_EQ(cache.dirty(kFigure, 1280, 720), kFigure);
  cache.drawn(Route::Part, 1280, 720, kFigure, true, {{0, 0, 1280, 720}});
  EXPECT_TRUE(cache.dirty(kFigure, 1280, 720).empty()) << "all of it hidden: nothing to redraw";
}

TEST(PixelBox, UnitesAndClips) {
  const PixelBox a{10, 10, 20, 20}, b{15, 5, 30, 12};
  EXPECT_EQ(a.united(b), (PixelBox{10, 5, 30, 20}));
  EXPECT_EQ(a.united({}), a);
  EXPECT_EQ(PixelBox{}.united(b), b);
  EXPECT_EQ((PixelBox{-5, -5, 8, 100}).clipped(10, 50), (PixelBox{0, 0, 8, 50}));
  EXPECT_TRUE((PixelBox{20, 20, 30, 30}).clipped(10, 10).empty());
  EXPECT_EQ(a.width(), 10);
  EXPECT_EQ((PixelBox{5, 5, 2, 2}).height(), 0);
}

}  // namespace
}  // namespace quillon::testing
