/** @file SDL2_mixer voices. */
#include "engine/sdl/MixerAudio.hpp"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "engine/AudioRollOff.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace quillon::engine {

namespace {
// SDL2_mixer brings its decoders and their own libraries (about twenty: FluidSynth, GLib,
// JACK, ...), whose loading cost the launch some 9 ms before main; the game links none of
// them and loads the mixer when it opens the sound, after the first picture.
struct Mixer {
  // decltype takes the exact type from the SDL_mixer header without using the function, so these
  // lines need no linking against the library.
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
};

// Looks up one function and stores it in to. Only the first name not found is kept in missing, and
// that is the one the error message reports.
template <class Function>
bool find(void* library, const char* name, Function& to, std::string& missing) {
  to = reinterpret_cast<Function>(dlsym(library, name));
  if (!to && missing.empty()) missing = name;
  return to != nullptr;
}

// Loaded once and kept for the process (a mixer library unloaded under its own threads' feet
// would not be safe); null with `error` when the library or one of its functions is missing.
const Mixer* mixer(std::string& error) {
  static Mixer m;
  static std::string problem;
  // The load is tried once. Later calls return the same result and the same stored message, so a
  // failure isn't retried.
  static bool tried = false;
  if (!tried) {
    tried = true;
    // RTLD_NOW resolves the library's symbols at once, so an unresolved function shows up here as
    // a failed load and not in the middle of play.
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      problem = std::string("SDL2_mixer could not be loaded: ") + (why ? why : "unknown reason");
    } else {
      std::string missing;
      find(library, "Mix_OpenAudio", m.openAudio, missing);
      find(library, "Mix_Init", m.init, missing);
      find(library, "Mix_AllocateChannels", m.allocateChannels, missing);
      find(library, "Mix_HaltChannel", m.haltChannel, missing);
      find(library, "Mix_FreeChunk", m.freeChunk, missing);
      find(library, "Mix_CloseAudio", m.closeAudio, missing);
      find(library, "Mix_Quit", m.quit, missing);
      find(library, "Mix_LoadWAV_RW", m.loadWav, missing);
      find(library, "Mix_PlayChannelTimed", m.playChannel, missing);
      find(library, "Mix_Playing", m.playing, missing);
      find(library, "Mix_Volume", m.volume, missing);
      if (!missing.empty()) problem = "SDL2_mixer lacks " + missing;
    }
  }
  error = problem;
  return problem.empty() ? &m : nullptr;
}

// Requires that mixer has already succeeded. MixerAudio's methods can rely on this, because open
// creates the object only after that check and the constructor is private.
const Mixer& loaded() {
  std::string unused;
  return *mixer(unused);
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& error) {
  const Mixer* mix = mixer(error);
  if (!mix) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (mix->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is copied before the subsystem is shut down, as that could replace it.
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->init(MIX_INIT_OGG);
  // This caps the sounds that can play at one time at 32; play returns 0 for one more.
  mix->allocateChannels(32);
  return std::unique_ptr<MixerAudio>(new MixerAudio());
}

// Channels are halted before the chunks are freed, because they play straight from that memory.
// The device is closed after that, and SDL's audio subsystem goes last.
MixerAudio::~MixerAudio() {
  const Mixer& mix = loaded();
  mix.haltChannel(-1);
  for (auto& [name, c] : chunks_) mix.freeChunk(c);
  mix.closeAudio();
  mix.quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the decoded clip, loading it on first use and preferring .wav to .ogg. The chunks belong
// to chunks_ until the destructor, so callers must not free them. A failed name goes into
// missing_, which prevents a new search and a new log line on each play.
Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  if (missing_.count(clip)) return nullptr;
  auto path = Resources::FindFile(clip, ".wav");
  if (!path) path = Resources::FindFile(clip, ".ogg");
  // The final 1 has SDL_mixer close the file handle after reading.
  Mix_Chunk* c = path ? loaded().loadWav(SDL_RWFromFile(path->c_str(), "rb"), 1) : nullptr;
  if (!c) {
    missing_.insert(clip);
    Log::Error("Sound clip '" + clip + "' " +
               (path ? std::string("could not be read: ") + Mix_GetError() : "was not found") + ".");
    return nullptr;
  }
  chunks_[clip] = c;
  return c;
}

// Returns 0 when nothing was started. Voice ids begin at 1, so passing that 0 to the other methods
// finds no voice and does nothing.
int MixerAudio::play(const AudioPlayParams& p) {
  Mix_Chunk* c = chunk(p.clip);
  if (!c) return 0;
  // The first -1 picks a free channel, the loop count is -1 for endless or 0 for once, and the
  // last -1 sets no time limit.
  int channel = loaded().playChannel(-1, c, p.loop ? -1 : 0, -1);
  if (channel < 0) return 0;  // every channel busy: this sound is dropped, as mixers do
  int id = next_++;
  channelOf_[id] = channel;
  voiceOn_[channel] = id;
  params_[id] = p;
  apply(id);
  // Forget voices whose channel has since been taken by another.
  for (auto it = channelOf_.begin(); it != channelOf_.end();) {
    // If voice 5 ended on channel 3 and voice 9 now starts there, voiceOn_[3] is 9 and voice 5 is
    // dropped. This leaves at most one remembered voice for each channel.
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
  // Halts the channel only while this voice is the last one started on it, so another voice's
  // sound isn't cut off.
  if (voiceOn_[it->second] == voice) loaded().haltChannel(it->second);
  channelOf_.erase(it);
  params_.erase(voice);
}

bool MixerAudio::isPlaying(int voice) const {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end()) return false;
  auto on = voiceOn_.find(it->second);
  return on != voiceOn_.end() && on->second == voice && loaded().playing(it->second) != 0;
}

// Works out the channel volume from the stored volume, held to 0 to 1, and the roll-off for the
// distance. Volume 0.5 with a roll-off gain of 0.5 gives 0.25, and 0.25 of MIX_MAX_VOLUME (128) is
// 32.
void MixerAudio::apply(int voice) {
  auto it = channelOf_.find(voice);
  auto p = params_.find(voice);
  if (it == channelOf_.end() || p == params_.end() || voiceOn_[it->second] != voice) return;
  float gain = std::clamp(p->second.volume, 0.0f, 1.0f) * AudioRollOff::gain(p->second, listener_);
  loaded().volume(it->second, static_cast<int>(gain * MIX_MAX_VOLUME));
}

void MixerAudio::setVolume(int voice, float volume) {
  // The volume is kept unscaled, so a later move of the voice or the listener starts from it and
  // not from an already reduced value.
  if (auto p = params_.find(voice); p != params_.end()) p->second.volume = volume;
  apply(voice);
}

void MixerAudio::setPosition(int voice, Vec3 position) {
  if (auto p = params_.find(voice); p != params_.end()) p->second.position = position;
  apply(voice);
}

void MixerAudio::setListener(Vec3 position) {
  // An unmoved listener changes no gain, so the walk over the voices is skipped.
  if (position == listener_) return;
  listener_ = position;
  for (const auto& [voice, p] : params_)
    if (p.spatialBlend > 0) apply(voice);
}

}  // namespace quillon::engine
