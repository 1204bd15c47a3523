/** @file Base class of everything attached to a scene object: lifecycle hooks and owned routines. */
#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.hpp"
#include "engine/Routine.hpp"

namespace quillon::engine {

class GameObject;
class Transform;
class Collider;

/**
 * A component lives on one GameObject and is called by the frame loop:
 * - `Awake` once when created (for scene content: after the whole builder, or the whole
 *   template, has run, so the fields the builder set are already there);
 * - `Start` once, before its first `Update`, after every object of the scene exists;
 * - `Update` and `LateUpdate` every frame while it is enabled and its object is active;
 * - `OnDestroy` when its object is destroyed (at the end of the frame of the Destroy call).
 * Components must never read a clock: `Time::deltaTime()` is the frame's time.
 */
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() { plainUpdate_ = true; }
  virtual void LateUpdate() { plainLateUpdate_ = true; }
  virtual void OnDestroy() {}
  /** A trigger collider on this object began or ended overlapping `other` (see Physics). */
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;

  /** Runs `routine` until its first wait now, then from the frame loop; stopped with this component. */
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  [[nodiscard]] bool HasRoutines() const;

  /**
   * Whether skipped frames would change nothing here while no input comes: the frame loop of
   * a screen at rest then runs only the frames a routine, a timer or a picture is due in (a
   * menu at rest costs a phone's battery nothing). A component without its own Update and
   * LateUpdate is at rest; one with them is not, unless it says so: one whose work follows
   * input, the frame's time or other components only, never time that passes unseen (a
   * countdown), may.
   */
  [[nodiscard]] virtual bool atRest() const { return plainUpdate_ && plainLateUpdate_; }
  /** The frame time from which one of its routines is due (see Routine::dueAt); infinity without any. */
  [[nodiscard]] double routinesDueAt() const;

  bool enabled = true;
  /** True when enabled and the object is active in the hierarchy. */
  [[nodiscard]] bool isActiveAndEnabled() const;

  [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

  // Frame-loop bookkeeping; logic code does not call these.
  void attach(GameObject& owner) { owner_ = &owner; }
  bool awoken = false;
  bool started = false;
  void stepRoutines();
  void killLife() { life_.reset(); }
  /** Update and LateUpdate are the base class's (known once each was called): the loop skips them. */
  [[nodiscard]] bool plainUpdate() const { return plainUpdate_; }
  [[nodiscard]] bool plainLateUpdate() const { return plainLateUpdate_; }

 private:
  GameObject* owner_ = nullptr;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  std::vector<Routine> routines_;
  std::vector<RoutineHandle> doomed_;
  bool stepping_ = false;
  bool plainUpdate_ = false;
  bool plainLateUpdate_ = false;
};

}  // namespace quillon::engine
