/** @file Firework sounds: which particle events sound, in which order, and when they stay silent. */
#include <gtest/gtest.h>

#include <functional>

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/ParticleSystem.hpp"
#include "extras/ParticleSystemSound.hpp"
#include "extras/SoundController.hpp"
#include "settings/Settings.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::extras {
namespace {

using engine::AudioEvent;
using engine::Particle;

// Adds particles to a system after the system's own step of the frame, so that the sound
// component sees them exactly as given.
class Injector : public engine::Component {
 public:
  // Must be set before a particle is queued, since Update calls Emit through it without a check.
  // SetUp does this.
  engine::ParticleSystem* system = nullptr;
  std::vector<Particle> queue;
  std::function<void()> each;
  void Update() override {
    for (const Particle& p : queue) system->Emit(p);
    // Emptying the queue makes each particle arrive once, in the first step after a test queues
    // it.
    queue.clear();
    if (each) each();
  }
};

// Builds one firework object whose emitter is stopped, the mixer and settings its sounds depend
// on, and an injector that feeds it particles. Tests queue particles, run frames and compare the
// backend's audio log with what they expect.
class ParticleSystemSoundTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    settings = &world().Create("Settings").AddComponent<Settings>();
    mixer = &world().Create("Sound").AddComponent<SoundController>();
    // One-shot volume is multiplied by the master volume, so a value of 1 leaves the 0.25 to 0.75
    // range checked below unscaled.
    mixer->_masterVol = 1;
    auto& fx = world().Create("Fireworks");
    system = &fx.AddComponent<engine::ParticleSystem>();
    system->Stop();  // only the particles a test makes
    sound = &fx.AddComponent<ParticleSystemSound>();
    // One distinct name per list lets a test tell from the clip alone which kind of event was
    // heard.
    sound->_shootSound = {"launch"};
    sound->_explosionSound = {"bang"};
    sound->_crackleSound = {"crackle"};
    injector = &world().Create("Injector").AddComponent<Injector>();
    injector->system = system;
    engine->step();
    // Cleared after the first step, so the log holds nothing from the setup when a test begins.
    backend->headlessAudio().clearEvents();
  }
  // The two times decide what is heard. With 60 frames a second, 0.01 of 0.01 s is both a birth
  // and a death within one frame, while 0.5 of 1 s is neither.
  static Particle particle(float remaining, float start, engine::Vec3 at = {1, 2, 3}) {
    Particle p;
    p.position = at;
    p.remainingLifetime = remaining;
    p.startLifetime = start;
    return p;
  }
  /** (frame, clip) of every sound played. */
  std::vector<std::pair<long long, std::string>> plays() {
    std::vector<std::pair<long long, std::string>> out;
    for (const auto& e : backend->headlessAudio().events())
      if (e.kind == AudioEvent::Play) out.emplace_back(static_cast<long long>(e.frame), e.clip);
    return out;
  }

  // These point at components held by the world. The tests that destroy the mixer or the settings
  // object do not use that pointer again.
  Settings* settings = nullptr;
  SoundController* mixer = nullptr;
  engine::ParticleSystem* system = nullptr;
  ParticleSystemSound* sound = nullptr;
  Injector* injector = nullptr;
};

// The default crackles start 15 frames (0.25 s) after the bang and follow each other by 6 frames
// (0.1 s), so the last falls on f + 27 and the 40 frames run here cover it.
TEST_F(ParticleSystemSoundTest, BornAndDeadInOneFrameGivesExplosionThenLaunchThenThreeCrackles) {
  injector->queue.push_back(particle(0.01f, 0.01f, {7, 8, 9}));
  engine->step();
  // Read after the step, so it is the number of the frame in which the particle was injected, the
  // base for the offsets below.
  const long long f = static_cast<long long>(engine::Time::frameCount());
  engine->runFrames(40);
  using P = std::pair<long long, std::string>;
  EXPECT_EQ(plays(), (std::vector<P>{{f, "bang"}, {f, "launch"}, {f + 15, "crackle"}, {f + 21, "crackle"}, {f + 27, "crackle"}}));
  for (const auto& e : backend->headlessAudio().events())
    if (e.kind == AudioEvent::Play) {
      // Crackles play long after their particle has gone, so this also checks that they keep the
      // place of the explosion.
      EXPECT_EQ(e.position, (engine::Vec3{7, 8, 9})) << e.clip;
      EXPECT_EQ(e.spatialBlend, 1.0f);
      EXPECT_GE(e.value, 0.25f);
      EXPECT_LE(e.value, 0.75f);
      EXPECT_GE(e.pitch, 0.75f);
      EXPECT_LE(e.pitch, 1.25f);
    }
}

TEST_F(ParticleSystemSoundTest, AParticleInMidLifeIsSilent) {
  // Half its life is behind it and 0.5 s is still to come, far more than one frame, so this frame
  // holds neither its birth nor its death.
  injector->queue.push_back(particle(0.5f, 1.0f));
  engine->step();
  EXPECT_TRUE(plays().empty());
}

TEST_F(ParticleSystemSoundTest, EmptyClipListsSilenceOnlyTheirOwnKind) {
  struct Case {
    const char* name;
    bool shoot, explosion, crackle;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no launch clips", false, true, true, {"bang", "crackle", "crackle", "crackle"}},
      {"no explosion clips", true, false, true, {"launch"}},  // no explosion, so no crackles either
      {"no crackle clips", true, true, false, {"bang", "launch"}},
      {"none at all", false, false, false, {}},
  };
  for (const Case& k : cases) {
    // All cases share one world, so the log is cleared for each. The 40 frames run per case
    // outlast the last crackle at 27, which keeps one case's crackles out of the next.
    backend->headlessAudio().clearEvents();
    sound->_shootSound = k.shoot ? std::vector<std::string>{"launch"} : std::vector<std::string>{};
    sound->_explosionSound = k.explosion ? std::vector<std::string>{"bang"} : std::vector<std::string>{};
    sound->_crackleSound = k.crackle ? std::vector<std::string>{"crackle"} : std::vector<std::string>{};
    injector->queue.push_back(particle(0.01f, 0.01f));
    engine->runFrames(40);
    std::vector<std::string> clips;
    for (const auto& [frame, clip] : plays()) clips.push_back(clip);
    EXPECT_EQ(clips, k.expected) << k.name;
  }
}

TEST_F(ParticleSystemSoundTest, SoundOffPlaysNothingAndSchedulesNoCrackles) {
  settings->IsSoundEnable = false;
  injector->queue.push_back(particle(0.01f, 0.01f));
  engine->step();
  // Waiting crackles are routines on the sound component. None after this step means the explosion
  // was dropped outright and not merely muted.
  EXPECT_FALSE(sound->HasRoutines());
  engine->runFrames(40);
  EXPECT_TRUE(plays().empty());
}

TEST_F(ParticleSystemSoundTest, ACrackleAlreadyWaitingStillPlaysWhenSoundIsSwitchedOff) {
  injector->queue.push_back(particle(0.01f, 0.01f));
  engine->step();
  // Bang and launch have already been heard and the three crackles are waiting. The setting counts
  // when the explosion happens, not when a crackle comes due.
  settings->IsSoundEnable = false;
  engine->runFrames(40);
  std::vector<std::string> clips;
  for (const auto& [frame, clip] : plays()) clips.push_back(clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"bang", "launch", "crackle", "crackle", "crackle"}));
}

TEST_F(ParticleSystemSoundTest, CrackleCountAndDelayFollowTheFields) {
  // Two crackles at 0.5 s give frames 30 and 36: the delay moves the first one, while the gap of 6
  // frames stays the same.
  sound->_crackleMultiplier = 2;
  sound->_crackleDelay = 0.5f;
  injector->queue.push_back(particle(0.01f, 0.01f));
  engine->step();
  const long long f = static_cast<long long>(engine::Time::frameCount());
  engine->runFrames(60);
  std::vector<long long> crackles;
  for (const auto& [frame, clip] : plays())
    if (clip == "crackle") crackles.push_back(frame - f);
  EXPECT_EQ(crackles, (std::vector<long long>{30, 36}));
}

TEST_F(ParticleSystemSoundTest, EveryEmittedRocketLaunchesOnceAndExplodesOnce) {
  // A real emitter: each particle must be heard being born in exactly one frame and dying in
  // exactly one, however its birth falls inside a frame.
  sound->_crackleSound.clear();
  // 37 births a second do not divide evenly into 60 frames, so births fall at different points
  // within a frame.
  system->rateOverTime = 37;
  system->startLifetime = {0.2f, 0.9f};
  system->Play();
  // 150 frames are 2.5 s, or about 92 births. The 70 frames after Stop (about 1.17 s) outlast the
  // longest life of 0.9 s, so every particle has died before the counts are compared.
  engine->runFrames(150);
  system->Stop();
  engine->runFrames(70);
  ASSERT_GT(system->bornCount(), 80);
  ASSERT_EQ(system->particleCount(), 0);
  long launches = 0, bangs = 0;
  // Whatever is not a launch counts as a bang, which holds only because the crackle list was
  // cleared above.
  for (const auto& [frame, clip] : plays()) (clip == "launch" ? launches : bangs)++;
  EXPECT_EQ(launches, system->bornCount());
  EXPECT_EQ(bangs, system->diedCount());
}

TEST_F(ParticleSystemSoundTest, WithoutAControllerTheSoundsAreSkippedWithOneErrorLine) {
  world().Destroy(mixer->gameObject());
  engine->step();
  engine::Log::SetMuted(true);
  // Three particles would make six sounds, yet the log may gain just one error line, so the
  // complaint must not repeat per sound.
  for (int i = 0; i < 3; ++i) injector->queue.push_back(particle(0.01f, 0.01f));
  engine->runFrames(40);
  engine::Log::SetMuted(false);
  EXPECT_TRUE(plays().empty());
  int errors = 0;
  for (const auto& l : engine::Log::Lines()) errors += l.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

TEST_F(ParticleSystemSoundTest, WithoutASettingsObjectSoundCountsAsOn) {
  world().Destroy(settings->gameObject());
  engine->step();
  injector->queue.push_back(particle(0.01f, 0.01f));
  engine->step();
  // The launch and the bang. The count is taken after a single step, before the first crackle is
  // due.
  EXPECT_EQ(plays().size(), 2u);
}

}  // namespace
}  // namespace quillon::extras
