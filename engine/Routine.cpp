/** @file Resumption rules of routines. */
#include "engine/Routine.hpp"

#include <exception>
#include <limits>
#include <string>

#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace quillon::engine {

namespace {
// Frame times are sums of 1/60; a wait of 0.1 s must end on the 6th frame, not the 7th.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Returning normally sends the coroutine to its final suspend, so it counts as done, and a routine
// awaiting it carries on as if it had finished.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an exception");
  }
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::Seconds;
  resumeAt = Time::time() + w.seconds;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  // Remembering the current frame keeps a second step within it from resuming the body.
  frame = Time::frameCount();
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Until;
  until = std::move(w.condition);
  return {};
}

bool Routine::begin() {
  if (!h_) return true;
  if (!h_.done()) h_.resume();
  return h_.done();
}

double Routine::dueAt() const { return h_ && !h_.done() ? dueAt(h_) : std::numeric_limits<double>::infinity(); }

// Follows the chain of awaited routines to the innermost wait: a parent whose child waits until
// 2.5 is itself due at 2.5. If that child is already done, minus infinity makes the parent due at
// once.
double Routine::dueAt(Handle h) {
  const auto& p = h.promise();
  switch (p.wait) {
    case promise_type::Wait::Seconds:
      return p.resumeAt;
    case promise_type::Wait::Child:
      if (p.child && !p.child.done()) return dueAt(p.child);
      break;
    default:
      break;
  }
  return -std::numeric_limits<double>::infinity();
}

bool Routine::step() { return !h_ || stepHandle(h_); }

bool Routine::stepHandle(Handle h) {
  auto& p = h.promise();
  if (h.done()) return true;
  bool ready = false;
  switch (p.wait) {
    case promise_type::Wait::None:
      ready = true;
      break;
    case promise_type::Wait::Seconds:
      ready = Time::time() + kTimeEpsilon >= p.resumeAt;
      break;
    case promise_type::Wait::Frame:
      ready = Time::frameCount() > p.frame;
      break;
    case promise_type::Wait::Until:
      ready = !p.until || p.until();
      break;
    case promise_type::Wait::Child:
      // Stepping the outer routine drives its child, and the parent resumes in the same step in
      // which the child finishes.
      ready = stepHandle(p.child);
      break;
  }
  if (!ready) return false;
  // Cleared before resuming, because the body records its next wait while it runs; clearing
  // afterwards would erase it. The child handle must go too, since resuming destroys the awaiter
  // that owns the child.
  p.wait = promise_type::Wait::None;
  p.child = {};
  p.until = nullptr;
  h.resume();
  return h.done();
}

}  // namespace quillon::engine
