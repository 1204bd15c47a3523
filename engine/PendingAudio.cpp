/** @file Voices kept until the real sound device is open. */
#include "engine/PendingAudio.hpp"

#include <iterator>

namespace quillon::engine {

void PendingAudio::attach(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  device_ = std::move(device);
  // Heard from where the scene is seen, from the first voice on.
  if (listenerSet_) device_->setListener(listener_);
  for (const auto& [voice, params] : waiting_)
    if (const int id = device_->play(params)) realOf_[voice] = id;
  waiting_.clear();
}

void PendingAudio::close() {
  device_.reset();
  realOf_.clear();
  waiting_.clear();
}

int PendingAudio::real(int voice) const {
  auto it = realOf_.find(voice);
  return it == realOf_.end() ? 0 : it->second;
}

int PendingAudio::play(const AudioPlayParams& params) {
  if (!device_) {
    waiting_[next_] = params;
    asked_.push_back(params.clip);
    return next_++;
  }
  const int id = device_->play(params);
  if (id == 0) return 0;  // the device dropped it (every channel busy, clip missing)
  realOf_[next_] = id;
  return next_++;
}

void PendingAudio::stop(int voice) {
  waiting_.erase(voice);
  if (auto it = realOf_.find(voice); it != realOf_.end()) {
    device_->stop(it->second);
    realOf_.erase(it);
  }
}

bool PendingAudio::isPlaying(int voice) const {
  if (waiting_.count(voice)) return true;  // it will, as soon as the device is there
  const int id = real(voice);
  return id != 0 && device_->isPlaying(id);
}

void PendingAudio::setVolume(int voice, float volume) {
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
  if (const int id = real(voice)) device_->setVolume(id, volume);
}

void PendingAudio::setPitch(int voice, float pitch) {
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.pitch = pitch;
  if (const int id = real(voice)) device_->setPitch(id, pitch);
}

void PendingAudio::setPosition(int voice, Vec3 position) {
  if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.position = position;
  if (const int id = real(voice)) device_->setPosition(id, position);
}

void PendingAudio::setListener(Vec3 position) {
  listener_ = position;
  listenerSet_ = true;
  if (device_) device_->setListener(position);
}

void PendingAudio::update(float dt) {
  if (!device_) return;
  device_->update(dt);
  // Voices that ended on their own are forgotten, so the map holds only what still sounds.
  for (auto it = realOf_.begin(); it != realOf_.end();)
    it = device_->isPlaying(it->second) ? std::next(it) : realOf_.erase(it);
}

std::vector<std::string> PendingAudio::played() const { return device_ ? device_->played() : asked_; }

}  // namespace quillon::engine
