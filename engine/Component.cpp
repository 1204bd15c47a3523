/** @file Component lifecycle helpers and the routines a component owns. */
#include "engine/Component.hpp"

#include <algorithm>
#include <limits>

#include "engine/GameObject.hpp"

namespace quillon::engine {

namespace {
RoutineHandle nextRoutineId = 1;
}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled && owner_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  RoutineHandle id = nextRoutineId++;
  routine.id_ = id;
  // The body runs now up to its first wait; a body that never waits is done here.
  if (routine.begin()) return id;
  routines_.push_back(std::move(routine));
  return id;
}

void Component::StopRoutine(RoutineHandle handle) {
  if (stepping_) {
    doomed_.push_back(handle);
    return;
  }
  std::erase_if(routines_, [&](const Routine& r) { return r.id_ == handle; });
}

void Component::StopAllRoutines() {
  if (stepping_) {
    for (const auto& r : routines_) doomed_.push_back(r.id_);
    return;
  }
  routines_.clear();
}

bool Component::HasRoutines() const { return !routines_.empty(); }

double Component::routinesDueAt() const {
  double at = std::numeric_limits<double>::infinity();
  for (const Routine& r : routines_)
    if (std::find(doomed_.begin(), doomed_.end(), r.id_) == doomed_.end()) at = std::min(at, r.dueAt());
  return at;
}

void Component::stepRoutines() {
  if (routines_.empty()) return;
  // Routines started while stepping wait for the next frame; a routine stopped while stepping
  // (possibly by itself) is removed afterwards, never destroyed while it runs.
  stepping_ = true;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (std::find(doomed_.begin(), doomed_.end(), routines_[i].id_) != doomed_.end()) continue;
    routines_[i].step();
  }
  stepping_ = false;
  std::erase_if(routines_, [&](const Routine& r) {
    return r.done() || std::find(doomed_.begin(), doomed_.end(), r.id_) != doomed_.end();
  });
  doomed_.clear();
}

}  // namespace quillon::engine
