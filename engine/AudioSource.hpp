/** @file A sound player on a scene object: a clip by resource name, volume, pitch, loop, 3D position. */
#pragma once

#include <string>

#include "engine/Audio.hpp"
#include "engine/Component.hpp"

namespace quillon::engine {

/**
 * Plays through the back end's AudioDevice (silent, but recorded, when headless).
 * `Play` restarts the main voice; `PlayOneShot` adds a voice that is not stopped by `Stop`
 * unless `stopOneShots` is asked for.
 */
class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  RollOff rollOff = RollOff::Logarithmic;

  void Play();
  void Stop();
  void Pause() { Stop(); }
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
  [[nodiscard]] bool isPlaying() const;
  /** Applies volume and pitch changes to the voice that is playing. */
  void refresh();

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;
  /** It follows its object, which moves only in frames that run. */
  [[nodiscard]] bool atRest() const override { return true; }

 private:
  int voice_ = 0;
};

}  // namespace quillon::engine
