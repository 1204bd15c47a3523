/** @file The sound device a back end hands out before its real one is open: voices wait, then play on it. */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.hpp"

namespace quillon::engine {

/**
 * Opening a sound device (and loading its mixer) costs the launch time the first picture
 * does not need, so a back end may open it after that picture. Until then this device keeps
 * every voice asked of it, with its later volume, pitch and place; `attach` starts the ones
 * still wanted (a voice stopped meanwhile never sounds) on the real device, and from then on
 * every call goes through to it. The ids handed out stay valid across the change.
 */
class PendingAudio : public AudioDevice {
 public:
  /** Starts the waiting voices on `device` and hands everything to it from now on. */
  void attach(std::unique_ptr<AudioDevice> device);
  /** Closes the real device (a back end does so before its platform layer goes). */
  void close();
  [[nodiscard]] bool attached() const { return device_ != nullptr; }

  int play(const AudioPlayParams& params) override;
  void stop(int voice) override;
  [[nodiscard]] bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void setPitch(int voice, float pitch) override;
  void setPosition(int voice, Vec3 position) override;
  void setListener(Vec3 position) override;
  void update(float dt) override;
  [[nodiscard]] std::vector<std::string> played() const override;

 private:
  /** The real device's voice for one of ours; 0 when it has none (stopped, or never started). */
  [[nodiscard]] int real(int voice) const;

  std::unique_ptr<AudioDevice> device_;
  std::map<int, AudioPlayParams> waiting_;  ///< our voice -> what it will play, until attached
  std::map<int, int> realOf_;               ///< our voice -> the device's, once attached
  std::vector<std::string> asked_;          ///< clips asked before the device was there
  Vec3 listener_{};
  bool listenerSet_ = false;
  int next_ = 1;
};

}  // namespace quillon::engine
