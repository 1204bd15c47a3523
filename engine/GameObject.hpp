/** @file A scene object: name, tag, active flag, transform and components. */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Transform.hpp"

namespace quillon::engine {

class World;

/**
 * Objects are made by a World (`World::Create`, `World::Instantiate`) and owned by it.
 * Names are mostly a hint (several objects may share one); tags group objects for lookup.
 * `SetActive(false)` hides the object and all its children and stops their per-frame steps.
 */
class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] World& world() const { return *world_; }

  /** Show or hide: the object's own flag. */
  void SetActive(bool active) { activeSelf_ = active; }
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  /** Active itself and every parent active. */
  [[nodiscard]] bool activeInHierarchy() const;

  /** Adds a component; see Component for when its Awake runs. */
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    addComponent(std::move(owned));
    return ref;
  }
  /** First component of type T (or derived), or nullptr. */
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  /** First component of type T on this object or any descendant (active or not). */
  template <class T>
  [[nodiscard]] T* GetComponentInChildren() const {
    if (auto* p = GetComponent<T>()) return p;
    for (Transform* child : transform_.children())
      if (auto* p = child->gameObject().template GetComponentInChildren<T>()) return p;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /** Kept when another scene loads (settings, ads, consent). */
  bool persistent = false;
  /** Marked by World::Destroy; removed at the end of the frame. */
  [[nodiscard]] bool destroyed() const { return destroyed_; }

  [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  [[nodiscard]] std::uint64_t id() const { return id_; }

  // World bookkeeping.
  void markDestroyed() { destroyed_ = true; }
  void killLife();
  std::uint64_t id_ = 0;

 private:
  void addComponent(std::unique_ptr<Component> c);

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool activeSelf_ = true;
  bool destroyed_ = false;
};

}  // namespace quillon::engine
