/** @file The catalog of developer tools that `quillon-tool NAME` runs, each as a scene or a command. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Json.hpp"
#include "engine/World.hpp"

namespace quillon::engine {
class HeadlessBackend;
}

namespace quillon::scenes {

/** The component T of the current scene, or null (also when no scene is loaded): what a
 * tool's snapshot and tokens look at. */
template <class T>
T* findInScene() {
  return engine::World::hasCurrent() ? engine::World::current().FindComponent<T>() : nullptr;
}

/** What a tool-specific script token may use. */
struct ToolScriptContext {
  engine::HeadlessBackend& backend;
  /** Runs frames until the scripted input has been consumed and everything is at rest. */
  std::function<void()> settle;
};

/**
 * One developer tool. Scene tools name a registered scene; `quillon-tool` loads it (in the
 * window when `interactive`, unless `--headless`), plays the script, runs frames and, when
 * headless, prints one JSON object built by `snapshot`. Command tools have `run` instead and
 * get the remaining command-line arguments.
 */
struct ToolEntry {
  std::string name;
  std::string summary;
  /** Registers the tool's scene(s) with World::RegisterScene; called before loading. */
  std::function<void()> registerScenes;
  std::string scene;
  bool interactive = false;
  /** Headless: frames to run after the script (unless `done` says it finished earlier). */
  int frames = 2;
  std::function<bool()> done;
  /** Adds the tool's own state to the snapshot (the common keys are already there). */
  std::function<void(engine::Json&)> snapshot;
  /** Handles a token of the tool's own; returns false when the token is not one of its own. */
  std::function<bool(const std::string& token, ToolScriptContext& ctx)> token;
  /** A command tool: runs with the arguments after the name and returns the exit code. */
  std::function<int(const std::vector<std::string>& args)> run;
};

class ToolCatalog {
 public:
  static void Add(ToolEntry tool);
  [[nodiscard]] static const ToolEntry* Find(const std::string& name);
  [[nodiscard]] static const std::vector<ToolEntry>& All();
};

}  // namespace quillon::scenes
