/** @file The mixer's voices: clips found by name, stopped by id, a missing clip silent with one error line. */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/sdl/MixerAudio.hpp"
#include "tests/sdl/WindowFixture.hpp"

namespace quillon::testing {
namespace {

TEST(MixerAudio, VoicesPlayAndStopByIdAndAMissingClipIsSilentWithOneLine) {
  engine::Resources::SetRoot(fs::path(QUILLON_SOURCE_DIR) / "assets");
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing, on every machine
  std::string why;
  auto mixer = engine::MixerAudio::open(why);
  if (!mixer) GTEST_SKIP() << "no sound device: " << why;
  engine::Log::Clear();
  engine::Log::SetMuted(true);
  int music = mixer->play({.clip = "LevelMusic", .loop = true});
  int push = mixer->play({.clip = "MoveBox"});
  EXPECT_GT(music, 0);
  EXPECT_GT(push, 0);
  EXPECT_NE(music, push);
  EXPECT_TRUE(mixer->isPlaying(music));
  mixer->stop(music);
  EXPECT_FALSE(mixer->isPlaying(music));
  EXPECT_FALSE(mixer->isPlaying(12345));
  mixer->stop(12345);  // unknown voices are ignored
  EXPECT_EQ(mixer->play({.clip = "NoSuchClip"}), 0);
  EXPECT_EQ(mixer->play({.clip = "NoSuchClip"}), 0);
  engine::Log::SetMuted(false);
  int lines = 0;
  for (const auto& t : engine::Log::Texts()) lines += t.find("NoSuchClip") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // A positioned voice far beyond its range still plays (quietly) and stops like any other.
  int far = mixer->play({.clip = "Click", .spatialBlend = 1, .position = {900, 0, 0}, .maxDistance = 50});
  mixer->setListener({0, 0, 0});
  mixer->setPosition(far, {1, 0, 0});
  mixer->stop(far);
  EXPECT_FALSE(mixer->isPlaying(far));
}

}  // namespace
}  // namespace quillon::testing
