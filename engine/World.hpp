/** @file The objects of the running program, their lifecycle, and scenes loaded by name. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.hpp"

namespace quillon::engine {

class World;

/**
 * An object template: a named function that fills a fresh object (components, fields,
 * children). Copies are made with `World::Instantiate`, which runs the function and then
 * wakes the new components, as real engines do with prefabs.
 */
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
  [[nodiscard]] explicit operator bool() const { return static_cast<bool>(build); }
};

/** A scene builder: creates the scene's objects, templates, panels and labels. */
using SceneBuilder = std::function<void(World&)>;

/**
 * Progress of a scene load running over several frames: first the files the scene declared
 * (World::SetScenePreload) are read, a few per frame, then the scene is built. `progress`
 * is the share of those bytes read, scaled to 0.9; it becomes 1 when the scene stands.
 */
struct AsyncLoad {
  std::string scene;
  float progress = 0;  ///< 0 to 1
  bool isDone = false;
  int filesTotal = 0, filesRead = 0;
  std::uintmax_t bytesTotal = 0, bytesRead = 0;
};

/** Lists the files a scene reads while it loads in the background; called when its load begins. */
using ScenePreload = std::function<std::vector<std::filesystem::path>()>;

/**
 * Owns every GameObject. Creations during a frame are buffered and join the object list
 * between frames (they are found by name and tag at once); destructions are deferred to the
 * end of the frame. Changing the object list while it is being iterated is an assertion.
 */
class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  /** The world of the running engine. */
  [[nodiscard]] static World& current();
  [[nodiscard]] static bool hasCurrent();

  // ---- Objects --------------------------------------------------------------------------
  /** A new empty object at the origin. */
  GameObject& Create(const std::string& name, Transform* parent = nullptr);
  /** A copy of `prefab` at a world position and rotation (Euler degrees). */
  GameObject& Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerDegrees, Transform* parent = nullptr);
  /** Destroys the object and its children at the end of this frame. */
  void Destroy(GameObject& object);
  void Destroy(GameObject* object) {
    if (object) Destroy(*object);
  }

  /** First object with this name (active or not, not being destroyed), or nullptr. */
  [[nodiscard]] GameObject* Find(const std::string& name) const;
  /** First active object with this tag, or nullptr. */
  [[nodiscard]] GameObject* FindWithTag(const std::string& tag) const;
  /** Every active object with this tag, in creation order. */
  [[nodiscard]] std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  /** First component of type T on any object (active or not), or nullptr. */
  template <class T>
  [[nodiscard]] T* FindComponent() const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (!found && !o.destroyed()) found = o.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    forEachObject([&](GameObject& o) {
      if (o.destroyed()) return;
      for (const auto& c : o.components())
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    });
    return out;
  }
  /** Visits every object (live and buffered) in creation order. */
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  [[nodiscard]] size_t objectCount() const { return objects_.size() + pending_.size(); }

  // ---- Scenes ---------------------------------------------------------------------------
  /** Registers a scene builder under a name (registrations are process-wide). */
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  [[nodiscard]] static bool HasScene(const std::string& name);
  /** Forgets a registration (tests that must leave the process as they found it). */
  static void UnregisterScene(const std::string& name);
  /** Loads a scene at the end of this frame: every object not marked persistent goes. */
  void LoadScene(const std::string& name);
  /** Loads a scene now (start-up, tests). */
  bool LoadSceneNow(const std::string& name);
  /**
   * Loads a scene over the next frames while the current one keeps running; the returned
   * record shows the progress. Frame by frame the scene's declared files are read into
   * memory (Resources::Preload, at most kPreloadFilesPerFrame files or about
   * kPreloadBytesPerFrame bytes a frame), then, in the frame after the last one, the scene
   * is built. An unknown scene gives a record that is done at once (and an error line).
   */
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  /** Declares the files a scene reads (pictures, sounds, texts) for its background loads. */
  static void SetScenePreload(const std::string& name, ScenePreload lister);
  static constexpr int kPreloadFilesPerFrame = 6;
  static constexpr std::uintmax_t kPreloadBytesPerFrame = 256 * 1024;
  [[nodiscard]] const std::string& activeScene() const { return activeScene_; }
  /** A scene load was asked for and has not happened yet (LoadScene or LoadSceneAsync). */
  [[nodiscard]] bool sceneLoadPending() const { return requestedLoad_.has_value() || asyncLoad_ != nullptr; }
  /** Keeps the object (and its children) across scene loads. */
  static void DontDestroyOnLoad(GameObject& object) { object.persistent = true; }

  // ---- Frame loop (called by Engine) --------------------------------------------------
  void startPending();
  void update();
  void stepRoutines();
  void lateUpdate();
  void endFrame();
  /** Runs `fn` as one construction unit: components added inside wake after it returns. */
  void construct(const std::function<void()>& fn);
  void registerComponent(Component& c);
  /**
   * The frame time until which the objects need no frame when no input comes: minus infinity
   * when one does at once (objects or components waiting to join or start, a scene load
   * pending, a component not at rest, a routine looking every frame), else the earliest end of
   * a routine's wait (infinity without any).
   */
  [[nodiscard]] double restUntil() const;
  /** Number of scene loads completed (the driver waits on it). */
  [[nodiscard]] int loadsCompleted() const { return loadsCompleted_; }

 private:
  void flushAwake();
  void destroyNow(GameObject& o);
  void performLoad(const std::string& name);
  void advanceAsyncLoad();
  template <class Fn>
  void eachComponent(Fn&& fn);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> pending_;
  std::vector<Ref<Component>> toAwake_;
  std::vector<Ref<Component>> toStart_;
  int constructionDepth_ = 0;
  bool iterating_ = false;
  std::uint64_t nextId_ = 1;
  std::string activeScene_;
  std::optional<std::string> requestedLoad_;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  bool asyncListed_ = false;
  std::vector<std::filesystem::path> asyncFiles_;
  int loadsCompleted_ = 0;
};

}  // namespace quillon::engine
