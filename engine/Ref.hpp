/** @file Weak references between scene objects: they read empty once their target is destroyed. */
#pragma once

#include <memory>

namespace quillon::engine {

/** Shared by an object and every reference to it; the object resets it when it dies. */
struct LifeToken {};

/**
 * A weak reference to a GameObject or Component. It never dangles: once the target has been
 * destroyed (at the end of the frame in which Destroy was called) `get()` returns nullptr and
 * the reference converts to false.
 */
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, const std::shared_ptr<LifeToken>& life) : ptr_(target), life_(life) {}
  /** From any live object exposing `lifeToken()` (GameObject and Component do). */
  template <class U>
  Ref(U* target) : ptr_(target) {  // NOLINT(google-explicit-constructor): references read like pointers
    if (target) life_ = target->lifeToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.token()) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  [[nodiscard]] std::weak_ptr<LifeToken> token() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace quillon::engine
