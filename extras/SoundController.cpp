/** @file The sound mixer's channels, one-shots and music fades. */
#include "extras/SoundController.hpp"

#include <algorithm>

#include "engine/AudioSource.hpp"
#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace quillon::extras {

using engine::AudioSource;

// Gives each one-shot sound the next source of a ring and plays music on one of two looping
// sources, so a new track can rise while the old one sinks. Start creates the sources as child
// objects; before it has run, the play calls find no source and play nothing. PlayMusic flips the
// channel index, and the timed fade steps work out from that index which source rises and which
// falls.
engine::Ref<SoundController> SoundController::instance;

namespace {

// With one timer stepping every 0.01 s the volume moves by 0.25 a second, so a fade between 0 and
// 0.5 takes about 200 steps, or two seconds.
constexpr float kFadeStep = 0.0025f;

// An audio source takes volumes from 0 to 1.
float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

void setVolume(AudioSource& s, float v) {
  s.volume = clampVolume(v);
  s.refresh();
}

int running(const std::vector<engine::RepeatingTimer>& timers) {
  return static_cast<int>(std::count_if(timers.begin(), timers.end(), [](const auto& t) { return t.running(); }));
}

void cancelAll(std::vector<engine::RepeatingTimer>& timers) {
  for (auto& t : timers) t.Cancel();
  timers.clear();
}

}  // namespace

void SoundController::Start() {
  engine::World& world = gameObject().world();
  if (SoundController* live = instance.get(); live && live != this) {
    world.Destroy(gameObject());
  } else {
    instance = engine::Ref<SoundController>(this);
    engine::World::DontDestroyOnLoad(gameObject());
  }
  const auto rollOff = _linearRollOff ? engine::RollOff::Linear : engine::RollOff::Logarithmic;
  channels.clear();
  for (std::int32_t i = 0; i < _audioChannels; ++i) {
    engine::GameObject& o = world.Create("AudioChannel " + std::to_string(i), &transform());
    auto& s = o.AddComponent<AudioSource>();
    s.rollOff = rollOff;
    channels.emplace_back(&s);
  }
  _musicChannels.clear();
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& o = world.Create("MusicChannel " + std::to_string(i), &transform());
    auto& s = o.AddComponent<AudioSource>();
    s.loop = true;
    s.volume = 0;
    s.rollOff = rollOff;
    _musicChannels.emplace_back(&s);
  }
}

AudioSource* SoundController::nextChannel() {
  if (channels.empty()) return nullptr;
  // Moves on before use: with 10 channels the first sound goes to channel 1, and channel 0 follows
  // channel 9. The oldest sound is therefore the one that gets replaced.
  channel = channel + 1 < static_cast<std::int32_t>(channels.size()) ? channel + 1 : 0;
  return channels[static_cast<size_t>(channel)].get();
}

void SoundController::playOn(AudioSource& s, const std::string& clip, float volume, float pitch) {
  // A channel whose turn comes again is cut off, whatever it was playing.
  s.Stop();
  s.clip = clip;
  // With the default master volume of 0.5 and sound volume of 1, a request for 0.8 plays at 0.4.
  // The product is taken once, so later changes to either field don't reach a sound already
  // playing.
  s.volume = clampVolume(_masterVol * volume * _soundVol);
  s.pitch = pitch;
  s.Play();
}

void SoundController::Play(std::int32_t audioClipIndex, float volume, float pitch) {
  AudioSource* s = nextChannel();
  if (!s) return;
  if (audioClipIndex < 0 || audioClipIndex >= static_cast<std::int32_t>(_audioClips.size())) return;
  // Set on each play because flat and positioned sounds share the channels; one last used for a
  // positioned sound would otherwise still have 1 here.
  s->spatialBlend = 0;
  playOn(*s, _audioClips[static_cast<size_t>(audioClipIndex)], volume, pitch);
}

void SoundController::Play(const std::string& clip, float volume, float pitch) {
  AudioSource* s = nextChannel();
  if (!s) return;
  s->spatialBlend = 0;
  playOn(*s, clip, volume, pitch);
}

void SoundController::Play(const std::string& clip, float volume, float pitch, engine::Vec3 position) {
  AudioSource* s = nextChannel();
  if (!s) return;
  s->transform().setPosition(position);
  s->spatialBlend = 1;
  playOn(*s, clip, volume, pitch);
}

AudioSource* SoundController::music(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(_musicChannels.size())) return nullptr;
  return _musicChannels[static_cast<size_t>(index)].get();
}

void SoundController::PlayMusic(const std::string& clip, float volume, float pitch, bool fade) {
  if (!fade)
    if (AudioSource* old = music(_musicChannel)) setVolume(*old, 0);  // keeps running, silent
  _currentMusicVol = volume;
  // The old channel has to be silenced before this flip, as music(_musicChannel) means the new
  // source from here on. Both fade steps depend on the same reading of the index.
  _musicChannel = _musicChannel == 0 ? 1 : 0;
  AudioSource* now = music(_musicChannel);
  if (!now) return;
  now->Stop();
  now->clip = clip;
  if (fade) {
    // The new source's volume is left as it stands, which is 0 on a fresh channel or after a
    // completed fade-out, and FadeUpMusic climbs from there to this level.
    _fadeTo = _masterVol * volume * _musicVol;
    fadeUpTimers_.push_back(engine::RepeatingTimer::Start(*this, [this] { FadeUpMusic(); }, 0.01, 0.01));
    fadeDownTimers_.push_back(engine::RepeatingTimer::Start(*this, [this] { FadeDownMusic(); }, 0.01, 0.01));
  } else {
    now->volume = clampVolume(_masterVol * volume * _musicVol);
  }
  now->pitch = pitch;
  now->Play();
}

// Stopping is a switch to the other channel at volume 0. With a fade, _fadeTo becomes 0, so the
// first FadeUpMusic step finds nothing to raise and cancels its timers while FadeDownMusic lowers
// the old track.
void SoundController::StopMusic(bool fade) { PlayMusic("", 0, 1, fade); }

void SoundController::StopAll() {
  for (auto& c : channels)
    if (AudioSource* s = c.get()) s->Stop();
}

void SoundController::UpdateMusicVolume() {
  for (auto& c : _musicChannels)
    if (AudioSource* s = c.get()) setVolume(*s, _currentMusicVol * _masterVol * _musicVol);
}

void SoundController::FadeUpMusic() {
  AudioSource* s = music(_musicChannel);
  if (s && s->volume < _fadeTo) {
    setVolume(*s, s->volume + kFadeStep);
  } else {
    cancelAll(fadeUpTimers_);
  }
}

// The source is stopped by the step that finds its volume already at 0, one tick after the step
// that brought it there.
void SoundController::FadeDownMusic() {
  AudioSource* s = music(_musicChannel == 0 ? 1 : 0);
  if (s && s->volume > 0) {
    // Sums of 0.0025 in floats miss 0 by a hair; what is left of a step is the last step.
    float v = s->volume - kFadeStep;
    setVolume(*s, v > 1e-6f ? v : 0.0f);
  } else {
    if (s) s->Stop();
    cancelAll(fadeDownTimers_);
  }
}

int SoundController::fadeUpTimersRunning() const { return running(fadeUpTimers_); }
int SoundController::fadeDownTimersRunning() const { return running(fadeDownTimers_); }

}  // namespace quillon::extras
