/** @file Particle births and deaths turned into launch, explosion and crackle sounds. */
#include "extras/ParticleSystemSound.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "extras/SoundController.hpp"
#include "settings/Settings.hpp"

namespace quillon::extras {

// Each LateUpdate copies the particle system's live particles and compares their remaining
// lifetime with the frame time to find those just born or about to die. A match goes through play,
// which draws clip, volume and pitch from the one shared generator, so the order of calls decides
// every later draw. Explosions also start delayed Crackle routines that come back to play.
float ParticleSystemSound::between(float a, float b) {
  // Either order of the two ends works, as a range the scene may have typed backwards.
  return a + (b - a) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

// Needs a non-empty list: with no clips the range would be 0 to -1, which the distribution does
// not allow. play returns early on an empty list for this reason.
const std::string& ParticleSystemSound::pick(const std::vector<std::string>& clips) {
  auto n = static_cast<int>(clips.size());
  return clips[static_cast<size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng_))];
}

void ParticleSystemSound::play(const std::vector<std::string>& clips, float volMin, float volMax, float pitchMin,
                               float pitchMax, engine::Vec3 position) {
  if (clips.empty()) return;
  SoundController* sc = SoundController::instance.get();
  if (!sc) {
    if (!warnedNoController_) engine::Log::Error("ParticleSystemSound: no sound controller is registered; firework sounds are skipped.");
    warnedNoController_ = true;
    return;
  }
  // Draw in a fixed order (clip, volume, pitch) so that runs repeat.
  const std::string& clip = pick(clips);
  float volume = between(volMin, volMax);
  float pitch = between(pitchMin, pitchMax);
  sc->Play(clip, volume, pitch, position);
}

void ParticleSystemSound::LateUpdate() {
  if (Settings* s = Settings::control.get(); s && !s->IsSoundEnable) return;
  auto* system = gameObject().GetComponent<engine::ParticleSystem>();
  if (!system) return;
  system->GetParticles(snapshot_);
  const float dt = engine::Time::deltaTime();
  for (const engine::Particle& p : snapshot_) {
    if (!_explosionSound.empty() && p.remainingLifetime < dt) {
      play(_explosionSound, _explosionVolumeMin, _explosionVolumeMax, _explosionPitchMin, _explosionPitchMax, p.position);
      // With the defaults, three crackles follow at 0.25, 0.35 and 0.45 s. Position is passed by
      // value, so a waiting routine does not depend on snapshot_, which later frames refill.
      if (!_crackleSound.empty())
        for (std::int32_t j = 0; j < _crackleMultiplier; ++j)
          StartRoutine(Crackle(p.position, _crackleDelay + static_cast<float>(j) * 0.1f));
    }
    // With a 2 s lifetime and a 0.02 s frame, a particle with 1.98 s or more left counts as just
    // born.
    if (!_shootSound.empty() && p.remainingLifetime >= p.startLifetime - dt)
      play(_shootSound, _shootVolumeMin, _shootVolumeMax, _shootPitchMin, _shootPitchMax, p.position);
  }
}

engine::Routine ParticleSystemSound::Crackle(engine::Vec3 position, float delay) {
  co_await engine::WaitSeconds{delay};
  play(_crackleSound, _crackleVolumeMin, _crackleVolumeMax, _cracklePitchMin, _cracklePitchMax, position);
}

}  // namespace quillon::extras
