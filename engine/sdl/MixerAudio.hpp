/** @file The audio device of the window back end: SDL2_mixer voices for the engine's AudioSources. */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Audio.hpp"

struct Mix_Chunk;

namespace quillon::engine {

/**
 * Each voice is one mixer channel playing one clip (WAV or OGG found by resource name). A
 * clip that cannot be found logs one error line, once, and plays as silence. A positioned
 * voice (spatialBlend above 0) is made quieter with its distance from the listener (the
 * scene camera) by AudioRollOff, as the headless record computes it; pitch is not applied.
 * SDL2_mixer itself is loaded by `open` (the program does not link it), so a machine without
 * it runs silent with the reason in the log.
 */
class MixerAudio : public AudioDevice {
 public:
  /** Opens the sound device; null with `error` when there is none. */
  [[nodiscard]] static std::unique_ptr<MixerAudio> open(std::string& error);
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;
  ~MixerAudio() override;

  int play(const AudioPlayParams& params) override;
  void stop(int voice) override;
  [[nodiscard]] bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void setPosition(int voice, Vec3 position) override;
  void setListener(Vec3 position) override;

 private:
  MixerAudio() = default;
  Mix_Chunk* chunk(const std::string& clip);
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> missing_;
  std::map<int, int> channelOf_;           ///< voice -> channel
  std::map<int, int> voiceOn_;             ///< channel -> the voice that last started on it
  std::map<int, AudioPlayParams> params_;  ///< voice -> what it plays, with its volume and place
  Vec3 listener_{};
  void apply(int voice);
  int next_ = 1;
};

}  // namespace quillon::engine
