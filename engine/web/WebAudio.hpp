/** @file The audio device of the web back end: Web Audio voices for the engine's AudioSources. */
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/Audio.hpp"

namespace quillon::engine {

/**
 * Each voice is one Web Audio buffer source playing one clip (WAV or OGG found by resource
 * name, decoded by the browser on first use). A clip that cannot be found logs one error line,
 * once, and plays as silence. Positioned voices are made quieter with their distance from the
 * listener by AudioRollOff, as on the desktop; pitch is the playback rate.
 *
 * Until the player first touches the page the browser keeps sound off: music waits for that
 * touch, short sounds asked for before it are dropped.
 */
class WebAudio : public AudioDevice {
 public:
  int play(const AudioPlayParams& params) override;
  void stop(int voice) override;
  [[nodiscard]] bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void setPitch(int voice, float pitch) override;
  void setPosition(int voice, Vec3 position) override;
  void setListener(Vec3 position) override;
  void update(float dt) override;

 private:
  [[nodiscard]] float gainOf(const AudioPlayParams& p) const;
  void apply(int voice);

  std::map<int, AudioPlayParams> params_;  ///< voice -> what it plays, with its volume and place
  std::set<std::string> missing_;
  Vec3 listener_{};
  int next_ = 1;
};

}  // namespace quillon::engine
