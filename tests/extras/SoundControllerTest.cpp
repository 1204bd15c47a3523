/** @file The sound mixer: channel turns, clip indices, volumes and the music fades. */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "extras/SoundController.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::extras {
namespace {

using engine::AudioEvent;
using engine::AudioSource;

// Drives a mixer directly and reads the results from its channels and from the backend's audio
// log, which records plays, stops and volume changes by voice.
class SoundControllerTest : public engine::testing::EngineTest {
 protected:
  SoundController& make(const std::string& name = "Sound", int channels = 10) {
    auto& c = world().Create(name).AddComponent<SoundController>();
    // The channel count has to be set before the step, because that is when the channels are
    // created.
    c._audioChannels = channels;
    c._audioClips = {"click", "pop", "chime"};
    engine->step();  // wakes and starts it
    return c;
  }
  // Returns copies in the order they happened since the log was last cleared, so the result
  // outlives a later clearEvents.
  std::vector<AudioEvent> events(AudioEvent::Kind kind) {
    std::vector<AudioEvent> out;
    for (const auto& e : backend->headlessAudio().events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

TEST_F(SoundControllerTest, StartMakesNamedChannelsAndRegisters) {
  SoundController& c = make("Mixer", 3);
  EXPECT_EQ(SoundController::instance.get(), &c);
  EXPECT_TRUE(c.gameObject().persistent);
  for (const char* name : {"AudioChannel 0", "AudioChannel 1", "AudioChannel 2", "MusicChannel 0", "MusicChannel 1"}) {
    engine::GameObject* o = world().Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->transform().parent(), &c.transform()) << name;
  }
  EXPECT_EQ(world().Find("AudioChannel 3"), nullptr);
  ASSERT_EQ(c._musicChannels.size(), 2u);
  for (auto& m : c._musicChannels) {
    EXPECT_TRUE(m->loop);
    // Music channels start silent, so a fade-in has zero to rise from.
    EXPECT_EQ(m->volume, 0.0f);
  }
}

TEST_F(SoundControllerTest, ASecondControllerDestroysItsOwnObject) {
  SoundController& first = make("First");
  make("Second");
  // Gives the second object a further step to go. Its reference from make is dropped, as it would
  // not outlive the object.
  engine->step();
  EXPECT_EQ(SoundController::instance.get(), &first);
  EXPECT_EQ(world().Find("Second"), nullptr);
  EXPECT_NE(world().Find("First"), nullptr);
}

TEST_F(SoundControllerTest, LinearRollOffReachesEveryChannel) {
  auto& c = world().Create("Sound").AddComponent<SoundController>();
  c._audioChannels = 2;
  // Set before the first step, when the channels are made, which is why this test does not use
  // make.
  c._linearRollOff = true;
  engine->step();
  for (const char* name : {"AudioChannel 0", "AudioChannel 1", "MusicChannel 0", "MusicChannel 1"})
    EXPECT_EQ(world().Find(name)->GetComponent<AudioSource>()->rollOff, engine::RollOff::Linear) << name;
}

TEST_F(SoundControllerTest, TheEleventhOneShotTakesTheChannelOfTheFirst) {
  SoundController& c = make();
  std::vector<int> used;
  // The turn starts at 0 and moves on before each sound, so the first uses channel 1, the tenth
  // wraps to 0 and the eleventh returns to 1.
  for (int i = 0; i < 11; ++i) {
    c.Play("click", 1, 1);
    used.push_back(c.lastChannel());
  }
  EXPECT_EQ(used, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
  // The first sound was still playing: its channel cuts it off for the eleventh.
  auto plays = events(AudioEvent::Play);
  ASSERT_EQ(plays.size(), 11u);
  auto stops = events(AudioEvent::Stop);
  ASSERT_EQ(stops.size(), 1u);
  // The matching voice shows that the sound cut off was the first one and not some other
  // channel's.
  EXPECT_EQ(stops[0].voice, plays[0].voice);
}

TEST_F(SoundControllerTest, AnIndexOutsideTheClipListPlaysNothingButUsesItsTurn) {
  SoundController& c = make();
  // The list holds three clips, so 3 is the first index past its end and -1 lies before its start.
  // The turn goes from 0 to 3 here, well short of the wrap at 10, so before + 1 is enough.
  for (int index : {3, 7, -1}) {
    int before = c.lastChannel();
    c.Play(index, 1, 1);
    EXPECT_EQ(c.lastChannel(), before + 1) << index;
  }
  EXPECT_TRUE(events(AudioEvent::Play).empty());
  c.Play(2, 1, 1);
  auto plays = events(AudioEvent::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "chime");
}

TEST_F(SoundControllerTest, OneShotVolumeIsMasterTimesVolumeTimesSoundVolume) {
  struct Case {
    float master, sound, volume, pitch, expected;
  };
  const Case cases[] = {
      {0.5f, 1.0f, 1.0f, 1.0f, 0.5f},
      {0.5f, 0.5f, 0.8f, 1.5f, 0.2f},
      {1.0f, 1.0f, 0.3f, 0.75f, 0.3f},
      {2.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // an audio source plays at most at full volume
  };
  SoundController& c = make();
  for (const Case& k : cases) {
    // One mixer serves all cases, so the log is cleared to leave a single play. The second case
    // works out as 0.5 * 0.8 * 0.5 = 0.2.
    backend->headlessAudio().clearEvents();
    c._masterVol = k.master;
    c._soundVol = k.sound;
    c.Play(0, k.volume, k.pitch);
    auto plays = events(AudioEvent::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].value, k.expected) << k.master << " " << k.sound << " " << k.volume;
    EXPECT_FLOAT_EQ(plays[0].pitch, k.pitch);
    EXPECT_EQ(plays[0].clip, "click");
  }
}

TEST_F(SoundControllerTest, ThePositionedFormMovesItsChannelAndIsPositioned) {
  SoundController& c = make();
  c.Play("pop", 1, 1);
  c.Play("pop", 1, 1, {4, 5, -6});
  c.Play("pop", 1, 1);
  auto plays = events(AudioEvent::Play);
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].spatialBlend, 0.0f);
  EXPECT_EQ(plays[1].spatialBlend, 1.0f);
  EXPECT_EQ(plays[1].position, (engine::Vec3{4, 5, -6}));
  // The three calls take channels 1, 2 and 3, so the positioned sound is the one on channel 2.
  EXPECT_EQ(world().Find("AudioChannel 2")->transform().position(), (engine::Vec3{4, 5, -6}));
  EXPECT_EQ(plays[2].spatialBlend, 0.0f);
}

TEST_F(SoundControllerTest, NoChannelsMeansNoSound) {
  SoundController& c = make("Sound", 0);
  // All three forms of Play are called, since each has to cope with having no channel to pick.
  c.Play(0, 1, 1);
  c.Play("pop", 1, 1);
  c.Play("pop", 1, 1, {1, 1, 1});
  EXPECT_TRUE(events(AudioEvent::Play).empty());
}

TEST_F(SoundControllerTest, PlayMusicWithoutFadeSwitchesChannelsAndSilencesTheOld) {
  SoundController& c = make();
  c.PlayMusic("theme", 1, 1, false);
  // Music alternates between two channels starting from 0, so the first piece goes to 1 and the
  // next back to 0.
  EXPECT_EQ(c._musicChannel, 1);
  AudioSource& one = *c._musicChannels[1];
  // Volume 1 times the default master volume of 0.5. The second piece gets 0.5 * 0.5 = 0.25 in the
  // same way.
  EXPECT_FLOAT_EQ(one.volume, 0.5f);
  EXPECT_TRUE(one.isPlaying());
  c.PlayMusic("march", 0.5f, 1.2f, false);
  EXPECT_EQ(c._musicChannel, 0);
  AudioSource& zero = *c._musicChannels[0];
  EXPECT_FLOAT_EQ(zero.volume, 0.25f);
  EXPECT_FLOAT_EQ(zero.pitch, 1.2f);
  EXPECT_EQ(zero.clip, "march");
  // The old channel keeps running, silently.
  EXPECT_TRUE(one.isPlaying());
  EXPECT_EQ(one.volume, 0.0f);
  c._masterVol = 1;
  // Writes both channels, not just the current one: master 1 times the last requested volume of
  // 0.5 gives 0.5 on each.
  c.UpdateMusicVolume();
  EXPECT_FLOAT_EQ(zero.volume, 0.5f);
  EXPECT_FLOAT_EQ(one.volume, 0.5f);
}

TEST_F(SoundControllerTest, StopMusicWithFadeLowersTheOldChannelStepByStepThenStopsIt) {
  SoundController& c = make();
  c.PlayMusic("theme", 1, 1, false);
  AudioSource& old = *c._musicChannels[1];
  // Taken before the log is cleared, because the Play event that carries the voice is wiped with
  // it.
  const int oldVoice = events(AudioEvent::Play).back().voice;
  backend->headlessAudio().clearEvents();
  c.StopMusic(true);
  EXPECT_EQ(c._musicChannel, 0);
  ASSERT_TRUE(engine->runUntil([&] { return c.fadeDownTimersRunning() == 0; }, 600));

  std::vector<float> steps;
  // Filtered by voice so that volume changes on the other channel do not count as steps of this
  // fade.
  for (const auto& e : events(AudioEvent::Volume))
    if (e.voice == oldVoice) steps.push_back(e.value);
  ASSERT_EQ(steps.size(), 200u);  // 0.5 in steps of 0.0025
  float previous = 0.5f;
  for (float v : steps) {
    // Compared with the step before, not with the starting level, so a skipped or doubled step
    // shows where it happens.
    EXPECT_NEAR(previous - v, 0.0025f, 1e-5f);
    previous = v;
  }
  // The last step must land on exactly 0, with no rounding remainder left over.
  EXPECT_EQ(steps.back(), 0.0f);
  auto stops = events(AudioEvent::Stop);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back().voice, oldVoice);
  EXPECT_FALSE(old.isPlaying());
  // Two seconds of 0.01 s steps, give or take the frame they end in.
  EXPECT_NEAR(static_cast<double>(engine::Time::frameCount()), 1 + 2 * 60 + 1, 2);
  // The channel switched to had no clip: it stays silent and its fade-in ended at once.
  AudioSource& now = *c._musicChannels[0];
  EXPECT_FALSE(now.isPlaying());
  EXPECT_EQ(now.volume, 0.0f);
  EXPECT_EQ(c.fadeUpTimersRunning(), 0);
  // Stopping music switches channels but must not start a sound on the new one.
  for (const auto& e : events(AudioEvent::Play)) ADD_FAILURE() << "played " << e.clip;
}

TEST_F(SoundControllerTest, ACrossFadeRaisesTheNewChannelWhileTheOldFallsAway) {
  SoundController& c = make();
  c._masterVol = 1;
  // Starts at full level on channel 1 at once, so the next call has something to fade out while
  // channel 0 rises.
  c.PlayMusic("theme", 0.4f, 1, false);
  c.PlayMusic("march", 0.6f, 1, true);
  AudioSource& in = *c._musicChannels[0];
  AudioSource& out = *c._musicChannels[1];
  EXPECT_FLOAT_EQ(c._fadeTo, 0.6f);
  engine->runFrames(30);  // half a second: 50 steps of each fade
  // 50 steps of 0.0025 are 0.125, so the new channel is near 0.125 and the old near 0.275. The
  // tolerance is just over one step, as a frame may end on either side of a timer call.
  EXPECT_NEAR(in.volume, 50 * 0.0025f, 0.0026f);
  EXPECT_NEAR(out.volume, 0.4f - 50 * 0.0025f, 0.0026f);
  // The fades end at different times: falling from 0.4 takes 160 steps (1.6 s), rising to 0.6
  // takes 240 (2.4 s). Both fit well within 600 frames.
  ASSERT_TRUE(engine->runUntil([&] { return c.fadeUpTimersRunning() == 0 && c.fadeDownTimersRunning() == 0; }, 600));
  EXPECT_NEAR(in.volume, 0.6f, 0.0026f);
  EXPECT_TRUE(in.isPlaying());
  EXPECT_FALSE(out.isPlaying());
}

TEST_F(SoundControllerTest, StopAllStopsTheSoundChannelsOnly) {
  SoundController& c = make();
  c.PlayMusic("theme", 1, 1, false);
  c.Play("click", 1, 1);
  c.Play("pop", 1, 1);
  c.StopAll();
  for (auto& ch : c.soundChannels()) EXPECT_FALSE(ch->isPlaying());
  // The sound channels and the music channels are kept apart, so stopping all sounds must leave
  // the theme running.
  EXPECT_TRUE(c._musicChannels[1]->isPlaying());
}

}  // namespace
}  // namespace quillon::extras
