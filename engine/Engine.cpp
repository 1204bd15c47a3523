/** @file The frame loop. */
#include "engine/Engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/Application.hpp"
#include "engine/Audio.hpp"
#include "engine/Input.hpp"
#include "engine/MainThread.hpp"
#include "engine/Physics.hpp"
#include "engine/Time.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/ConsentForm.hpp"
#include "engine/ads/ConsentInformation.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/ui/EventSystem.hpp"

namespace quillon::engine {

namespace {
// Drives a back end and a world through frames of fixed order, with one process-wide pointer to
// the running engine. Construction resets the shared static state before it builds the world;
// destruction drops the world before resetting most of that state again. Every way of running
// comes down to step(), but only loopStep() also tells the back end how long it may rest.
Engine* currentEngine = nullptr;

// Platform services keep process-wide state; a new engine starts them afresh (their switches stay).
void resetPlatformServices() {
  MainThread::reset();
  ads::MobileAds::reset();
  ads::AdNetwork::reset();
  ads::ConsentInformation::reset();
  ads::ConsentForm::reset();
}
}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  assert(!currentEngine && "only one engine runs at a time");
  currentEngine = this;
  Time::reset();
  Input::resetAll();
  Application::resetQuit();
  Physics::reset();
  EventSystem::reset();
  resetPlatformServices();
  world_ = std::make_unique<World>();
}

Engine::~Engine() {
  // The world goes first, while current() still answers and the services are not yet reset;
  // backend_ outlives this whole body.
  world_.reset();
  resetPlatformServices();
  Physics::reset();
  EventSystem::reset();
  currentEngine = nullptr;
}

Engine& Engine::current() {
  assert(currentEngine && "no engine is running");
  return *currentEngine;
}

bool Engine::hasCurrent() { return currentEngine != nullptr; }

void Engine::step() {
  Time::advance(backend_->nextFrameDelta());
  Input::beginFrame();
  backend_->pollEvents();
  world_->startPending();
  EventSystem::dispatch(*world_);
  world_->update();
  world_->stepRoutines();
  MainThread::pump();
  world_->lateUpdate();
  Physics::updateTriggers(*world_);
  backend_->audio().update(Time::deltaTime());
  world_->endFrame();
  backend_->render(*world_);
}

void Engine::loopStep() {
  step();
  backend_->logicDueIn(logicDueIn());
}

double Engine::logicDueIn() const {
  if (!Input::quiet()) return 0;
  const double at = std::min(world_->restUntil(), MainThread::nextDue());
  // The due time is absolute, so the current time comes off: due at 12.5 with the time at 12.0
  // gives 0.5, an overdue 11.9 gives 0, and infinity stays infinity.
  return std::max(0.0, at - Time::time());
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) step();
}

// A condition that already holds still costs one frame; with `maxFrames` at 0 it is not tested and
// the result is false.
bool Engine::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    step();
    if (done()) return true;
  }
  return false;
}

void Engine::run() {
  while (!backend_->quitRequested() && !Application::quitRequested()) loopStep();
}

}  // namespace quillon::engine
