/** @file Firework sounds: a launch when a rocket particle is born, an explosion when it dies, crackles after. */
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/Routine.hpp"

namespace quillon::extras {

/**
 * Sits on the object of a particle effect (an engine::ParticleSystem on the same object) and,
 * once per frame after every other per-frame step, gives the particles born or dying in that
 * frame their sounds through SoundController::instance at the particle's position. Silent
 * while the settings object's sound switch is off; a scene without a settings object counts
 * as sound on, the switch's default. With sound on and no registered sound controller, the
 * sounds are skipped and one error line says so.
 *
 * Random draws (clip, volume, pitch) come from the component's own generator, so a headless
 * run is the same every time.
 */
class ParticleSystemSound : public engine::Component {
 public:
  std::vector<std::string> _shootSound;
  float _shootPitchMax = 1.25f;
  float _shootPitchMin = 0.75f;
  float _shootVolumeMax = 0.75f;
  float _shootVolumeMin = 0.25f;
  std::vector<std::string> _explosionSound;
  float _explosionPitchMax = 1.25f;
  float _explosionPitchMin = 0.75f;
  float _explosionVolumeMax = 0.75f;
  float _explosionVolumeMin = 0.25f;
  std::vector<std::string> _crackleSound;
  float _crackleDelay = 0.25f;
  std::int32_t _crackleMultiplier = 3;
  float _cracklePitchMax = 1.25f;
  float _cracklePitchMin = 0.75f;
  float _crackleVolumeMax = 0.75f;
  float _crackleVolumeMin = 0.25f;

  void LateUpdate() override;
  /** One crackle: waits `delay` seconds, then plays a crackle clip at `position`. */
  engine::Routine Crackle(engine::Vec3 position, float delay);

 private:
  float between(float a, float b);
  const std::string& pick(const std::vector<std::string>& clips);
  void play(const std::vector<std::string>& clips, float volMin, float volMax, float pitchMin, float pitchMax,
            engine::Vec3 position);

  std::vector<engine::Particle> snapshot_;
  std::mt19937 rng_{20251223};
  bool warnedNoController_ = false;
};

}  // namespace quillon::extras
