/** @file Web Audio voices through the page's library (quillon_web.js). */
#include "engine/web/WebAudio.hpp"

#include <algorithm>

#include "engine/AudioRollOff.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

extern "C" {
// Plays clips as numbered voices in the page's JavaScript and keeps in params_ what each was
// started with. play() hands out the number, later changes go into the stored copy and on to the
// page, and update() drops voices the page reports as ended. The gain sent is the clamped volume
// times the distance roll-off, so it is worked out again from params_ when the volume, the place
// or the listener changes.
int quillon_audio_play(int voice, const char* path, float volume, float pitch, int loop);
void quillon_audio_stop(int voice);
int quillon_audio_playing(int voice);
void quillon_audio_volume(int voice, float volume);
void quillon_audio_pitch(int voice, float pitch);
}

namespace quillon::engine {

float WebAudio::gainOf(const AudioPlayParams& p) const {
  return std::clamp(p.volume, 0.0f, 1.0f) * AudioRollOff::gain(p, listener_);
}

int WebAudio::play(const AudioPlayParams& p) {
  // A clip once missed is not searched for again, even if its file turns up later.
  if (missing_.count(p.clip)) return 0;
  auto path = Resources::FindFile(p.clip, ".wav");
  if (!path) path = Resources::FindFile(p.clip, ".ogg");
  if (!path) {
    missing_.insert(p.clip);
    Log::Error("Sound clip '" + p.clip + "' was not found.");
    return 0;
  }
  // Numbers start at 1, which leaves 0 to mean that nothing plays.
  const int id = next_++;
  if (!quillon_audio_play(id, path->c_str(), gainOf(p), p.pitch, p.loop ? 1 : 0)) return 0;
  // Stored only once the page has accepted the voice, so a failed start leaves no entry behind.
  params_[id] = p;
  return id;
}

void WebAudio::stop(int voice) {
  quillon_audio_stop(voice);
  params_.erase(voice);
}

bool WebAudio::isPlaying(int voice) const { return params_.count(voice) && quillon_audio_playing(voice) != 0; }

void WebAudio::apply(int voice) {
  if (auto p = params_.find(voice); p != params_.end()) quillon_audio_volume(voice, gainOf(p->second));
}

void WebAudio::setVolume(int voice, float volume) {
  if (auto p = params_.find(voice); p != params_.end()) p->second.volume = volume;
  apply(voice);
}

void WebAudio::setPitch(int voice, float pitch) {
  if (auto p = params_.find(voice); p != params_.end()) {
    p->second.pitch = pitch;
    quillon_audio_pitch(voice, pitch);
  }
}

void WebAudio::setPosition(int voice, Vec3 position) {
  if (auto p = params_.find(voice); p != params_.end()) p->second.position = position;
  apply(voice);
}

void WebAudio::setListener(Vec3 position) {
  if (position == listener_) return;
  listener_ = position;
  for (const auto& [voice, p] : params_)
    if (p.spatialBlend > 0) apply(voice);
}

void WebAudio::update(float /*dt*/) {
  // Voices that ended by themselves are forgotten here rather than piling up.
  std::erase_if(params_, [](const auto& entry) { return quillon_audio_playing(entry.first) == 0; });
}

}  // namespace quillon::engine
