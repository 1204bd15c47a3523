/** @file Audio sources over the back end's device. */
#include "engine/AudioSource.hpp"

#include "engine/Audio.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"

namespace quillon::engine {

namespace {
// Turns a source's fields into voices on the current engine's audio device, which is looked up on
// each call and is null without an engine. Play keeps its voice's id in voice_ for the later calls
// to act on.
AudioDevice* device() { return Engine::hasCurrent() ? &Engine::current().backend().audio() : nullptr; }
}  // namespace

void AudioSource::Play() {
  AudioDevice* d = device();
  if (!d || clip.empty()) return;
  // Once voice_ is overwritten, the old voice could no longer be stopped from here.
  if (voice_) d->stop(voice_);
  AudioPlayParams p{clip, mute ? 0.0f : volume, pitch, loop, spatialBlend, transform().position(), minDistance, maxDistance, rollOff};
  voice_ = d->play(p);
}

void AudioSource::Stop() {
  if (AudioDevice* d = device(); d && voice_) d->stop(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  AudioDevice* d = device();
  if (!d || oneShotClip.empty()) return;
  // The two volumes multiply: 0.5 scaled by 0.5 plays at 0.25. Looping is off because the voice's
  // id is not kept, so Stop cannot reach it.
  AudioPlayParams p{oneShotClip, mute ? 0.0f : volume * volumeScale, pitch, false, spatialBlend, transform().position(),
                    minDistance, maxDistance, rollOff};
  d->play(p);
}

bool AudioSource::isPlaying() const {
  AudioDevice* d = device();
  return d && voice_ && d->isPlaying(voice_);
}

void AudioSource::refresh() {
  AudioDevice* d = device();
  if (!d || !voice_) return;
  d->setVolume(voice_, mute ? 0.0f : volume);
  d->setPitch(voice_, pitch);
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::LateUpdate() {
  if (voice_ && spatialBlend > 0)
    if (AudioDevice* d = device()) d->setPosition(voice_, transform().position());
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace quillon::engine
