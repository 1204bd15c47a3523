/** @file The back end with no window and no sound: a fixed 1/60 s frame and scripted input. */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.hpp"
#include "engine/Backend.hpp"
#include "engine/Input.hpp"

namespace quillon::engine {

/** One thing the headless audio device was asked to do, for tests and the driver. */
struct AudioEvent {
  std::int64_t frame;
  enum Kind { Play, Stop, Volume, Pitch, Position } kind;
  int voice;
  std::string clip;
  float value = 0;  ///< volume of Play and Volume events, pitch of Pitch events
  bool loop = false;
  float pitch = 1;       ///< of Play events
  Vec3 position{};       ///< of Play and Position events
  float spatialBlend = 0;  ///< of Play events
  RollOff rollOff = RollOff::Logarithmic;  ///< of Play events
};

/**
 * Plays nothing, remembers everything (pitch and position changes only when they change). A voice plays for the length of its clip when the clip
 * is a WAV file under assets/, else for one second; looping voices play until stopped.
 */
class HeadlessAudio : public AudioDevice {
 public:
  int play(const AudioPlayParams& params) override;
  void stop(int voice) override;
  [[nodiscard]] bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void setPitch(int voice, float pitch) override;
  void setPosition(int voice, Vec3 position) override;
  void update(float dt) override;

  [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
  /** Clip names of every Play event, in order. */
  [[nodiscard]] std::vector<std::string> played() const override;
  void clearEvents() { events_.clear(); }

 private:
  struct Voice {
    std::string clip;
    float remaining;
    bool loop;
    float pitch = 1;
    Vec3 position{};
  };
  std::map<int, Voice> voices_;
  std::vector<AudioEvent> events_;
  int next_ = 1;
};

/**
 * Input is scripted: `schedule` queues a change for a coming frame; the helpers press a key
 * for one frame, tap the mouse or run a touch gesture. Screen size defaults to 1920 x 1080.
 */
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : dt_(frameSeconds) {}

  double nextFrameDelta() override { return dt_; }
  void pollEvents() override;
  void render(World&) override {}
  AudioDevice& audio() override { return audio_; }
  void openURL(const std::string& url) override;
  [[nodiscard]] bool headless() const override { return true; }

  /** Runs `fn` while the input of the frame `framesAhead` from now is being polled (0 = next frame). */
  void schedule(std::function<void()> fn, int framesAhead = 0);
  /** The key goes down in the next frame and up in the one after. */
  void tapKey(Key k);
  /** Left button down at `screen` in the next frame, up in the one after. */
  void tapMouse(Vec2 screen);
  /** A one-finger touch: began in the next frame, then moved along `path`, then ended. */
  void touchGesture(const std::vector<Vec2>& path);
  [[nodiscard]] bool idle() const { return queue_.empty(); }
  [[nodiscard]] HeadlessAudio& headlessAudio() { return audio_; }
  [[nodiscard]] const std::vector<std::string>& openedURLs() const { return urls_; }

 private:
  double dt_;
  std::deque<std::vector<std::function<void()>>> queue_;
  HeadlessAudio audio_;
  std::vector<std::string> urls_;
};

}  // namespace quillon::engine
