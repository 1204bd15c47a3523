/** @file Object lifecycle and scene loading. */
#include "engine/World.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace quillon::engine {

namespace {
// Takes objects from creation through Awake, Start and the updates to destruction, and replaces
// one scene's objects with the next's. New objects wait in pending_ and join objects_ in
// startPending() or endFrame(), so the updates walk a list that does not grow under them.
// Destroy() and LoadScene() only leave a mark or a name; endFrame() then calls OnDestroy, erases
// the objects and carries out scene loads, once the updates are over. Awake waits for the
// outermost construct() to end, so it sees finished objects.
World* currentWorld = nullptr;

// Built on first use, so scenes can be registered during static initialization whatever the order
// of the source files.
std::map<std::string, SceneBuilder>& sceneRegistry() {
  static std::map<std::string, SceneBuilder> registry;
  return registry;
}

std::map<std::string, ScenePreload>& preloadRegistry() {
  static std::map<std::string, ScenePreload> registry;
  return registry;
}

// A persistent ancestor keeps its whole subtree. The reverse does not hold: a persistent child
// does not save its parent.
bool keptAcrossLoads(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().persistent) return true;
  return false;
}
}  // namespace

World::World() { currentWorld = this; }

World::~World() {
  // Objects die in reverse order of creation; OnDestroy still sees a consistent world.
  for (auto* list : {&pending_, &objects_})
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      for (auto& c : (*it)->components())
        if (c->awoken) c->OnDestroy();
      (*it)->killLife();
    }
  pending_.clear();
  objects_.clear();
  // A newer world may already have made itself current; it must stay so.
  if (currentWorld == this) currentWorld = nullptr;
}

World& World::current() {
  assert(currentWorld && "no engine is running");
  return *currentWorld;
}

bool World::hasCurrent() { return currentWorld != nullptr; }

// The object goes to pending_ even when made in the middle of an update. The returned reference
// stays good when the object joins objects_, since only its owning pointer moves.
GameObject& World::Create(const std::string& name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, name);
  obj->id_ = nextId_++;
  GameObject& ref = *obj;
  pending_.push_back(std::move(obj));
  if (parent) ref.transform().setParent(parent);
  return ref;
}

// The pose is in world space and is set after the build, so it overrides what the prefab chose,
// and Awake already sees it. Inside an outer construct(), the object is returned before its Awake
// has run.
GameObject& World::Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerDegrees, Transform* parent) {
  GameObject* made = nullptr;
  construct([&] {
    GameObject& o = Create(prefab.name, parent);
    if (prefab.build) prefab.build(o);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(eulerDegrees);
    made = &o;
  });
  return *made;
}

// Marks the whole subtree and returns; the objects stay in memory until endFrame(), so references
// to them hold for the rest of the frame.
void World::Destroy(GameObject& object) {
  if (object.destroyed()) return;
  object.markDestroyed();
  for (Transform* child : object.transform().children()) Destroy(child->gameObject());
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
  for (const auto& o : objects_) fn(*o);
  // By index, because fn may create objects and so make pending_ reallocate; those new ones are
  // visited too.
  for (size_t i = 0; i < pending_.size(); ++i) fn(*pending_[i]);
}

// Finds inactive objects as well, unlike the tag searches. Objects made in this frame are found
// through pending_, after the older ones.
GameObject* World::Find(const std::string& name) const {
  for (const auto* list : {&objects_, &pending_})
    for (const auto& o : *list)
      if (!o->destroyed() && o->name == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const auto* list : {&objects_, &pending_})
    for (const auto& o : *list)
      if (!o->destroyed() && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto* list : {&objects_, &pending_})
    for (const auto& o : *list)
      if (!o->destroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

void World::construct(const std::function<void()>& fn) {
  ++constructionDepth_;
  fn();
  --constructionDepth_;
  if (constructionDepth_ == 0) flushAwake();
}

// Outside construct() a component wakes at once, before the caller can set it up further; inside,
// it waits for flushAwake(). Either way Start comes later, from startPending().
void World::registerComponent(Component& c) {
  toStart_.emplace_back(&c);
  if (constructionDepth_ > 0) {
    toAwake_.emplace_back(&c);
  } else {
    c.awoken = true;
    c.Awake();
  }
}

void World::flushAwake() {
  while (!toAwake_.empty()) {
    // Taken out of the member first: an Awake may instantiate a prefab, which adds to toAwake_ and
    // flushes it from within this loop.
    auto batch = std::move(toAwake_);
    toAwake_.clear();
    for (auto& ref : batch)
      if (Component* c = ref.get(); c && !c->awoken) {
        // Set before the call, so that a nested flush cannot wake the same component twice.
        c->awoken = true;
        c->Awake();
      }
  }
}

void World::startPending() {
  for (auto& o : pending_) objects_.push_back(std::move(o));
  pending_.clear();
  // Start runs once, before the first Update, for components whose object is active.
  auto batch = std::move(toStart_);
  // Components added by a Start below collect in the emptied list and wait for the next
  // startPending(). Inactive ones are put back there and tried again each time.
  toStart_.clear();
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c || c->started) continue;
    if (c->gameObject().destroyed()) continue;
    if (!c->isActiveAndEnabled()) {
      toStart_.push_back(ref);
      continue;
    }
    c->started = true;
    c->Start();
  }
}

// Visits started, enabled components of active objects in objects_. A component added during the
// walk may be reached, but is passed over because it has not started. While iterating_ is set,
// performLoad() must not run.
template <class Fn>
void World::eachComponent(Fn&& fn) {
  iterating_ = true;
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject& o = *objects_[i];
    if (o.destroyed() || !o.activeInHierarchy()) continue;
    // Index loop: a component may add another to its own object while it runs.
    for (size_t k = 0; k < o.components().size(); ++k) {
      Component* c = o.components()[k].get();
      if (c->enabled && c->started) fn(*c);
    }
  }
  assert(objects_.size() == n && "the object list changed while it was iterated");
  iterating_ = false;
}

void World::update() {
  eachComponent([](Component& c) {
    if (!c.plainUpdate()) c.Update();
  });
}

void World::stepRoutines() {
  // Routines run while their object is active, as in real engines.
  eachComponent([](Component& c) { c.stepRoutines(); });
}

void World::lateUpdate() {
  eachComponent([](Component& c) {
    if (!c.plainLateUpdate()) c.LateUpdate();
  });
}

// Gives the time until which no frame has work to do: minus infinity when something is due now,
// plus infinity when nothing is scheduled, else the earliest routine. With routines due at 4.0 and
// 2.5 it returns 2.5.
double World::restUntil() const {
  constexpr double kNow = -std::numeric_limits<double>::infinity();
  if (!pending_.empty() || requestedLoad_ || asyncLoad_) return kNow;
  // A component waiting for its object to become active starts only after logic activates it.
  for (const auto& ref : toStart_)
    if (const Component* c = ref.get(); c && !c->started && c->isActiveAndEnabled()) return kNow;
  double at = std::numeric_limits<double>::infinity();
  for (const auto& o : objects_) {
    if (o->destroyed()) return kNow;
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (!c->enabled || !c->started) continue;
      if (!c->atRest()) return kNow;
      at = std::min(at, c->routinesDueAt());
    }
  }
  return at;
}

void World::destroyNow(GameObject& o) {
  for (auto& c : o.components())
    if (c->awoken) c->OnDestroy();
  o.killLife();
}

void World::endFrame() {
  // Destruction may mark more objects (OnDestroy destroying others): repeat until settled.
  for (;;) {
    bool any = false;
    // Index loops: OnDestroy may create objects, which lands in pending_.
    for (auto* list : {&objects_, &pending_})
      for (size_t i = 0; i < list->size(); ++i)
        if (GameObject& o = *(*list)[i]; o.destroyed() && o.lifeToken()) {
          destroyNow(o);
          any = true;
        }
    if (!any) break;
  }
  // Erased only after every OnDestroy has run, so dying objects can still reach one another.
  for (auto* list : {&objects_, &pending_})
    std::erase_if(*list, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
  for (auto& o : pending_) objects_.push_back(std::move(o));
  pending_.clear();

  if (asyncLoad_ && !asyncLoad_->isDone) advanceAsyncLoad();
  if (requestedLoad_) {
    std::string name = *requestedLoad_;
    // Cleared before the load, so that a LoadScene() made by the new scene's builder or an Awake
    // is kept for the next endFrame().
    requestedLoad_.reset();
    performLoad(name);
  }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { sceneRegistry()[name] = std::move(builder); }

bool World::HasScene(const std::string& name) { return sceneRegistry().count(name) > 0; }

void World::UnregisterScene(const std::string& name) {
  sceneRegistry().erase(name);
  preloadRegistry().erase(name);
}

void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not registered.");
    return;
  }
  // A later call in the same frame replaces this name; the last one wins.
  requestedLoad_ = name;
}

bool World::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not registered.");
    return false;
  }
  performLoad(name);
  return true;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene = name;
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not registered.");
    // Already done, so a caller waiting on the handle does not wait forever.
    load->isDone = true;
    return load;
  }
  asyncLoad_ = load;
  asyncListed_ = false;
  asyncFiles_.clear();
  return load;
}

void World::SetScenePreload(const std::string& name, ScenePreload lister) {
  preloadRegistry()[name] = std::move(lister);
}

// Does one step per endFrame(). The first call lists the files and starts reading; the scene is
// switched in the call after the last read, so even an empty list takes two calls.
void World::advanceAsyncLoad() {
  // The old scene keeps running while the new one's files are read.
  AsyncLoad& load = *asyncLoad_;
  if (!asyncListed_) {
    asyncListed_ = true;
    if (auto it = preloadRegistry().find(load.scene); it != preloadRegistry().end() && it->second)
      asyncFiles_ = it->second();
    std::error_code ec;
    for (const auto& f : asyncFiles_) {
      auto size = std::filesystem::file_size(f, ec);
      if (!ec) load.bytesTotal += size;
    }
    load.filesTotal = static_cast<int>(asyncFiles_.size());
  } else if (load.filesRead == load.filesTotal) {
    // Holds the handle while asyncLoad_ is cleared, so that the new scene can begin an async load
    // of its own during performLoad().
    auto keep = asyncLoad_;
    asyncLoad_.reset();
    performLoad(keep->scene);
    keep->progress = 1.0f;
    keep->isDone = true;
    return;
  }
  std::uintmax_t budget = 0;
  // The byte budget is tested before each read, so the file that crosses it is still read whole.
  for (int n = 0; n < kPreloadFilesPerFrame && load.filesRead < load.filesTotal && budget < kPreloadBytesPerFrame;
       ++n) {
    const auto& file = asyncFiles_[static_cast<size_t>(load.filesRead++)];
    if (auto bytes = Resources::Preload(file)) {
      budget += *bytes;
      load.bytesRead += *bytes;
    } else {
      Log::Error("Scene '" + load.scene + "': cannot read " + file.string() + " ahead of time.");
    }
  }
  // By bytes when there are any (big files take longer), else by files; an empty list is done.
  float share = load.bytesTotal > 0   ? static_cast<float>(load.bytesRead) / static_cast<float>(load.bytesTotal)
                : load.filesTotal > 0 ? static_cast<float>(load.filesRead) / static_cast<float>(load.filesTotal)
                                      : 1.0f;
  // Files that could not be read leave the byte count short; the share must still reach the end.
  if (load.filesRead == load.filesTotal) share = 1.0f;
  // The last tenth is kept for the switch itself: 30 of 60 bytes show as 0.45, and 1.0 comes only
  // with the new scene.
  load.progress = 0.9f * std::min(1.0f, share);
}

// Marks everything before the first OnDestroy, so that Find() no longer returns objects about to
// go. It marks them one by one instead of calling Destroy(), which would take persistent children
// along with their parent.
void World::performLoad(const std::string& name) {
  assert(!iterating_ && "a scene cannot be replaced while its objects are being updated");
  for (auto* list : {&objects_, &pending_})
    for (auto& o : *list)
      if (!keptAcrossLoads(*o)) o->markDestroyed();
  for (auto* list : {&objects_, &pending_})
    for (size_t i = 0; i < list->size(); ++i)
      if (GameObject& o = *(*list)[i]; o.destroyed() && o.lifeToken()) destroyNow(o);
  for (auto* list : {&objects_, &pending_})
    std::erase_if(*list, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
  activeScene_ = name;
  // A copy, so the builder may register or unregister its own scene while it runs.
  SceneBuilder builder = sceneRegistry()[name];
  construct([&] { builder(*this); });
  ++loadsCompleted_;
}

}  // namespace quillon::engine
