/** @file SDL2_mixer voices. */
#include "engine/sdl/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/AudioRollOff.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace quillon::engine {

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(32);
  return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  if (missing_.count(clip)) return nullptr;
  auto path = Resources::FindFile(clip, ".wav");
  if (!path) path = Resources::FindFile(clip, ".ogg");
  Mix_Chunk* c = path ? Mix_LoadWAV(path->c_str()) : nullptr;
  if (!c) {
    missing_.insert(clip);
    Log::Error("Sound clip '" + clip + "' " + (path ? std::string("could not be read: ") + Mix_GetError() : "was not found") + ".");
    return nullptr;
  }
  chunks_[clip] = c;
  return c;
}

int MixerAudio::play(const AudioPlayParams& p) {
  Mix_Chunk* c = chunk(p.clip);
  if (!c) return 0;
  int channel = Mix_PlayChannel(-1, c, p.loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: this sound is dropped, as mixers do
  int id = next_++;
  channelOf_[id] = channel;
  voiceOn_[channel] = id;
  params_[id] = p;
  apply(id);
  // Forget voices whose channel has since been taken by another.
  for (auto it = channelOf_.begin(); it != channelOf_.end();) {
    if (voiceOn_[it->second] != it->first) {
      params_.erase(it->first);
      it = channelOf_.erase(it);
    } else {
      ++it;
    }
  }
  return id;
}

void MixerAudio::stop(int voice) {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end()) return;
  if (voiceOn_[it->second] == voice) Mix_HaltChannel(it->second);
  channelOf_.erase(it);
  params_.erase(voice);
}

bool MixerAudio::isPlaying(int voice) const {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end()) return false;
  auto on = voiceOn_.find(it->second);
  return on != voiceOn_.end() && on->second == voice && Mix_Playing(it->second) != 0;
}

void MixerAudio::apply(int voice) {
  auto it = channelOf_.find(voice);
  auto p = params_.find(voice);
  if (it == channelOf_.end() || p == params_.end() || voiceOn_[it->second] != voice) return;
  float gain = std::clamp(p->second.volume, 0.0f, 1.0f) * AudioRollOff::gain(p->second, listener_);
  Mix_Volume(it->second, static_cast<int>(gain * MIX_MAX_VOLUME));
}

void MixerAudio::setVolume(int voice, float volume) {
  if (auto p = params_.find(voice); p != params_.end()) p->second.volume = volume;
  apply(voice);
}

void MixerAudio::setPosition(int voice, Vec3 position) {
  if (auto p = params_.find(voice); p != params_.end()) p->second.position = position;
  apply(voice);
}

void MixerAudio::setListener(Vec3 position) {
  if (position == listener_) return;
  listener_ = position;
  for (const auto& [voice, p] : params_)
    if (p.spatialBlend > 0) apply(voice);
}

}  // namespace quillon::engine
