/** @file Sounds asked before the sound device is open: kept, tuned, stopped, then played on the device. */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/PendingAudio.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace quillon::engine::testing {
namespace {

// Drives PendingAudio through its life before, during and after a device is attached, and reads
// the outcome from the events a HeadlessAudio records. Voices asked for early get their ids at
// once; attach then starts the ones still wanted on the device, and later calls reach it through
// the same ids. What the caller holds therefore stays usable across the change.
AudioPlayParams clip(const std::string& name, bool loop = false) {
  AudioPlayParams p;
  p.clip = name;
  p.loop = loop;
  return p;
}

// The recording device behind the pending one, and a way to look at it after it was handed over.
struct Attached {
  PendingAudio audio;
  // Does not own the device: attach moves ownership into audio, and this pointer stays null until
  // then.
  HeadlessAudio* device = nullptr;
  void attach() {
    auto owned = std::make_unique<HeadlessAudio>();
    device = owned.get();
    audio.attach(std::move(owned));
  }
};

TEST(PendingAudio, VoicesAskedBeforeTheDeviceOpensPlayOnItInOrderWithTheirLaterTuning) {
  Attached a;
  const int music = a.audio.play(clip("sounds/LevelMusic", true));
  const int enter = a.audio.play(clip("sounds/EnterLevel"));
  a.audio.setVolume(music, 0.25f);
  a.audio.setPosition(enter, {3, 0, 4});
  a.audio.setListener({1, 2, 3});
  EXPECT_TRUE(a.audio.isPlaying(music));
  EXPECT_TRUE(a.audio.isPlaying(enter));
  EXPECT_EQ(a.audio.played(), (std::vector<std::string>{"sounds/LevelMusic", "sounds/EnterLevel"}));

  a.attach();
  EXPECT_EQ(a.device->played(), (std::vector<std::string>{"sounds/LevelMusic", "sounds/EnterLevel"}));
  const auto& events = a.device->events();
  // The early volume and position are part of the two start events instead of following as events
  // of their own, so the music starts at 0.25 and not at full volume first.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].loop);
  EXPECT_FLOAT_EQ(events[0].value, 0.25f);
  EXPECT_EQ(events[1].position, (Vec3{3, 0, 4}));
  EXPECT_TRUE(a.audio.isPlaying(music));
}

TEST(PendingAudio, AVoiceStoppedBeforeTheDeviceOpensNeverSounds) {
  Attached a;
  const int gone = a.audio.play(clip("sounds/MoveBox"));
  const int kept = a.audio.play(clip("sounds/Click", true));
  a.audio.stop(gone);
  EXPECT_FALSE(a.audio.isPlaying(gone));
  a.attach();
  // The stopped voice leaves no trace on the device, not even a start followed by a stop.
  EXPECT_EQ(a.device->played(), std::vector<std::string>{"sounds/Click"});
  EXPECT_FALSE(a.audio.isPlaying(gone));
  EXPECT_TRUE(a.audio.isPlaying(kept));
}

TEST(PendingAudio, IdsHandedOutBeforeAndAfterTheChangeReachTheRightVoice) {
  Attached a;
  const int before = a.audio.play(clip("sounds/LevelMusic", true));
  a.attach();
  const int after = a.audio.play(clip("sounds/Click", true));
  EXPECT_NE(before, after);
  EXPECT_GT(before, 0);
  a.audio.stop(before);
  EXPECT_FALSE(a.audio.isPlaying(before));
  EXPECT_TRUE(a.audio.isPlaying(after));
  a.audio.setVolume(after, 0.5f);
  const auto& events = a.device->events();
  // Two starts, then the stop and the volume change, hence indexes 2 and 3 below. The clip names
  // prove that each id led to its own voice.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2].kind, AudioEvent::Stop);
  EXPECT_EQ(events[2].clip, "sounds/LevelMusic");
  EXPECT_EQ(events[3].kind, AudioEvent::Volume);
  EXPECT_EQ(events[3].clip, "sounds/Click");
}

TEST(PendingAudio, AOneShotThatEndedOnTheDeviceIsNoLongerPlayingAndStoppingItDoesNothing) {
  Attached a;
  a.attach();
  const int shot = a.audio.play(clip("no/such/clip"));  // one second, as the recording device counts it
  a.audio.update(0.5f);
  EXPECT_TRUE(a.audio.isPlaying(shot));
  // Together 1.1 s, past the clip's one second.
  a.audio.update(0.6f);
  EXPECT_FALSE(a.audio.isPlaying(shot));
  a.audio.stop(shot);
  // The start is the single event: stopping an ended voice records nothing.
  EXPECT_EQ(a.device->events().size(), 1u);
}

TEST(PendingAudio, WithoutADeviceNothingCrashesAndClosingEndsEveryVoice) {
  PendingAudio audio;
  audio.update(1);
  // No voice has been handed out here, so 42 is an unknown id, which must be tolerated.
  audio.stop(42);
  audio.setVolume(42, 1);
  EXPECT_FALSE(audio.isPlaying(42));
  audio.attach(nullptr);
  EXPECT_FALSE(audio.attached());
  Attached a;
  a.attach();
  const int voice = a.audio.play(clip("sounds/Click", true));
  a.audio.close();
  EXPECT_FALSE(a.audio.isPlaying(voice));
  a.audio.stop(voice);
}

}  // namespace
}  // namespace quillon::engine::testing
