/** @file SDL2_mixer voices. */
#include "engine/sdl/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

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
  Mix_Volume(channel, static_cast<int>(std::clamp(p.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  channelOf_[id] = channel;
  voiceOn_[channel] = id;
  // Forget voices whose channel has since been taken by another.
  for (auto it = channelOf_.begin(); it != channelOf_.end();)
    it = voiceOn_[it->second] != it->first ? channelOf_.erase(it) : std::next(it);
  return id;
}

void MixerAudio::stop(int voice) {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end()) return;
  if (voiceOn_[it->second] == voice) Mix_HaltChannel(it->second);
  channelOf_.erase(it);
}

bool MixerAudio::isPlaying(int voice) const {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end()) return false;
  auto on = voiceOn_.find(it->second);
  return on != voiceOn_.end() && on->second == voice && Mix_Playing(it->second) != 0;
}

void MixerAudio::setVolume(int voice, float volume) {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end() || voiceOn_[it->second] != voice) return;
  Mix_Volume(it->second, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace quillon::engine
