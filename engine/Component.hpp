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
  virtual void Update() {}
  virtual void LateUpdate() {}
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

 private:
  GameObject* owner_ = nullptr;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  std::vector<Routine> routines_;
  std::vector<RoutineHandle> doomed_;
  bool stepping_ = false;
};

}  // namespace quillon::engine
