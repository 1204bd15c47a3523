/** @file A small sound mixer: a pool of channels used in turn for one-shot sounds, and two music channels to switch or cross-fade between. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/RepeatingTimer.hpp"

namespace quillon::engine {
class AudioSource;
}

namespace quillon::extras {

/**
 * The scene sets the fields before the controller starts. The first controller to start
 * registers itself in `instance` and survives scene loads; one that starts while another is
 * registered destroys its own object. Clips are sound resource names.
 *
 * Volumes are what an audio source accepts, 0 to 1: a product above 1 plays at 1, and a fade
 * never takes a channel below 0.
 */
class SoundController : public engine::Component {
 public:
  std::vector<std::string> _audioClips;
  std::int32_t _audioChannels = 10;
  float _masterVol = 0.5f;
  float _soundVol = 1.0f;
  float _musicVol = 1.0f;
  bool _linearRollOff = false;

  /** The two music channels ("MusicChannel 0" and "MusicChannel 1"), filled when the controller starts. */
  std::vector<engine::Ref<engine::AudioSource>> _musicChannels;
  std::int32_t _musicChannel = 0;
  float _currentMusicVol = 0;
  float _fadeTo = 0;

  /** The registered controller, or empty. */
  static engine::Ref<SoundController> instance;

  /** Plays clip number `audioClipIndex` of `_audioClips` on the next channel; an index outside the list plays nothing. */
  void Play(std::int32_t audioClipIndex, float volume, float pitch);
  void Play(const std::string& clip, float volume, float pitch);
  /** As above, with the sound placed at a world position (fully positioned: it rolls off with distance). */
  void Play(const std::string& clip, float volume, float pitch, engine::Vec3 position);
  /** Switches music to the other channel, silencing or (with `fade`) cross-fading the one in use. An empty clip plays nothing. */
  void PlayMusic(const std::string& clip, float volume, float pitch, bool fade);
  void StopMusic(bool fade);
  /** Stops every sound channel; the music channels go on. */
  void StopAll();
  void UpdateMusicVolume();
  /** One step of the fade-in of the music channel in use (run by a timer every 0.01 s). */
  void FadeUpMusic();
  /** One step of the fade-out of the other music channel (run by a timer every 0.01 s). */
  void FadeDownMusic();

  void Start() override;

  /** The sound channels ("AudioChannel 0" ...), for the mixer panel and tests. */
  [[nodiscard]] const std::vector<engine::Ref<engine::AudioSource>>& soundChannels() const { return channels; }
  /** Index of the channel used last. */
  [[nodiscard]] std::int32_t lastChannel() const { return channel; }
  /** Fade timers still running, of each kind. */
  [[nodiscard]] int fadeUpTimersRunning() const;
  [[nodiscard]] int fadeDownTimersRunning() const;

 private:
  engine::AudioSource* nextChannel();
  void playOn(engine::AudioSource& source, const std::string& clip, float volume, float pitch);
  engine::AudioSource* music(std::int32_t index) const;

  std::vector<engine::Ref<engine::AudioSource>> channels;
  std::int32_t channel = 0;
  std::vector<engine::RepeatingTimer> fadeUpTimers_;
  std::vector<engine::RepeatingTimer> fadeDownTimers_;
};

}  // namespace quillon::extras
