/** @file Scripted input and the recording audio device. */
#include "engine/headless/HeadlessBackend.hpp"

#include <fstream>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/WavLength.hpp"

namespace quillon::engine {

namespace {
// Length of a PCM WAV file in seconds, or 1 when it is not one we can read.
float clipSeconds(const std::string& clip) {
  // An unknown clip, or one whose WAV length can't be read, counts as 1 second, so its voice still
  // ends by itself.
  auto path = Resources::FindFile(clip, ".wav");
  if (!path) return 1.0f;
  std::ifstream in(*path, std::ios::binary);
  return WavLength::seconds(in).value_or(1.0f);
}
}  // namespace

int HeadlessAudio::play(const AudioPlayParams& p) {
  int id = next_++;
  // The playing time is the clip length divided by the pitch, with 0.01 as the lowest divisor, so
  // pitch 0 can't divide by zero. A 2 s clip lasts 4 s at pitch 0.5 and 200 s at pitch 0.
  voices_[id] = {p.clip, clipSeconds(p.clip) / (p.pitch > 0.01f ? p.pitch : 0.01f), p.loop, p.pitch, p.position};
  events_.push_back({Time::frameCount(), AudioEvent::Play, id, p.clip, p.volume, p.loop, p.pitch, p.position,
                     p.spatialBlend, p.rollOff});
  return id;
}

void HeadlessAudio::stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // The event copies the clip name out of the voice, so it has to be recorded before the erase.
  events_.push_back({Time::frameCount(), AudioEvent::Stop, voice, it->second.clip, 0, false});
  voices_.erase(it);
}

bool HeadlessAudio::isPlaying(int voice) const { return voices_.count(voice) > 0; }

void HeadlessAudio::setVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A voice keeps no volume to compare with, so repeated equal values are recorded too, unlike
  // pitch and position.
  events_.push_back({Time::frameCount(), AudioEvent::Volume, voice, it->second.clip, volume, it->second.loop});
}

void HeadlessAudio::setPitch(int voice, float pitch) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.pitch == pitch) return;
  it->second.pitch = pitch;
  events_.push_back({Time::frameCount(), AudioEvent::Pitch, voice, it->second.clip, pitch, it->second.loop});
}

void HeadlessAudio::setPosition(int voice, Vec3 position) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.position == position) return;
  it->second.position = position;
  AudioEvent e{Time::frameCount(), AudioEvent::Position, voice, it->second.clip, 0, it->second.loop};
  e.position = position;
  events_.push_back(e);
}

// Counts down the voices that don't loop and drops those that run out. A voice that ends here
// leaves no Stop event; that kind comes from stop alone. The iterator is taken from erase, because
// the erased one is no longer valid.
void HeadlessAudio::update(float dt) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.loop) it->second.remaining -= dt;
    if (!it->second.loop && it->second.remaining <= 0)
      it = voices_.erase(it);
    else
      ++it;
  }
}

std::vector<std::string> HeadlessAudio::played() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind == AudioEvent::Play) out.push_back(e.clip);
  return out;
}

void HeadlessBackend::pollEvents() {
  if (queue_.empty()) return;
  // The frame's list is taken off the queue before it runs, so a function may call schedule
  // itself: its slot 0 is then the next poll, and the list being walked doesn't change.
  auto now = std::move(queue_.front());
  queue_.pop_front();
  for (auto& fn : now) fn();
}

// Slot 0 is the next poll, and negative values count as 0. With an empty queue, framesAhead 3
// appends four slots and fn runs in the fourth poll; the empty slots before it each use up one
// poll. Functions in one slot run in the order they were scheduled.
void HeadlessBackend::schedule(std::function<void()> fn, int framesAhead) {
  auto slot = static_cast<size_t>(framesAhead < 0 ? 0 : framesAhead);
  while (queue_.size() <= slot) queue_.emplace_back();
  queue_[slot].push_back(std::move(fn));
}

void HeadlessBackend::tapKey(Key k) {
  schedule([k] { Input::pressKey(k); }, 0);
  schedule([k] { Input::releaseKey(k); }, 1);
}

void HeadlessBackend::tapMouse(Vec2 screen) {
  schedule(
      [screen] {
        // The position is set first, so the press happens at the new place.
        Input::setMouse(screen);
        Input::pressMouse(0);
      },
      0);
  schedule([] { Input::releaseMouse(0); }, 1);
}

// Three points take four frames: Began at the first, Moved to the second and third, Ended at the
// third. A single point gives Began and then Ended one frame later; an empty path schedules
// nothing.
void HeadlessBackend::touchGesture(const std::vector<Vec2>& path) {
  if (path.empty()) return;
  schedule([p = path.front()] { Input::touch(0, TouchPhase::Began, p); }, 0);
  int frame = 1;
  for (size_t i = 1; i < path.size(); ++i, ++frame)
    schedule([p = path[i]] { Input::touch(0, TouchPhase::Moved, p); }, frame);
  schedule([p = path.back()] { Input::touch(0, TouchPhase::Ended, p); }, frame);
}

void HeadlessBackend::openURL(const std::string& url) {
  urls_.push_back(url);
  Log::Info("Open URL: " + url);
}

}  // namespace quillon::engine
