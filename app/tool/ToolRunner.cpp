/** @file Headless runs of tool scenes: load, play the script, settle, print the snapshot. */
#include "app/tool/ToolRunner.hpp"

#include <cstdio>
#include <iostream>

#include "app/DriverScript.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/ui/Widgets.hpp"
#include "scenes/ToolCatalog.hpp"

#ifdef QUILLON_HAS_WINDOW
#include "engine/sdl/SdlBackend.hpp"
#endif

namespace quillon::app {

namespace {

using engine::Json;

/** The open popups and labels every tool scene shares: active objects named like popups, and texts. */
void commonSnapshot(engine::World& world, Json& j) {
  // Labels are keyed by object name: of two active texts with the same name, the one visited later
  // stands in the snapshot.
  Json labels = Json::object();
  world.forEachObject([&](engine::GameObject& o) {
    if (o.destroyed()) return;
    if (auto* t = o.GetComponent<engine::Text>(); t && o.activeInHierarchy()) labels[o.name] = t->text;
  });
  j["labels"] = std::move(labels);
}

// Loads the scene, plays the script, lets the tool finish and prints the answer. Returns 1 if the
// scene does not load, 2 if the script fails, and 0 once the answer is printed.
int runHeadless(const scenes::ToolEntry& tool, const ToolOptions& opt) {
  auto backendOwned = std::make_unique<engine::HeadlessBackend>();
  // The reference is taken before the pointer moves into the engine, because `settle` and the
  // tool's tokens still need the concrete headless type.
  engine::HeadlessBackend& backend = *backendOwned;
  engine::Engine eng(std::move(backendOwned));
  engine::World& world = eng.world();
  if (!world.LoadSceneNow(tool.scene)) {
    std::fprintf(stderr, "quillon-tool: the scene of %s could not be loaded\n", tool.name.c_str());
    return 1;
  }
  auto settle = [&] {
    // Scripted input first, then two frames for what it set off to show.
    while (!backend.idle()) eng.step();
    eng.runFrames(2);
  };
  // One frame runs before the first token, so the script meets a scene that has already been
  // stepped.
  eng.step();
  scenes::ToolScriptContext ctx{backend, settle};
  // The tool's own tokens come first; click:, frames: and wait: are every driver's.
  DriverScript script(eng, settle);
  std::string error;
  const bool played = script.Play(
      opt.script,
      [&](const DriverScript::Token& token, std::string&) {
        // NotMine passes the token on to the shared ones, so a tool without a token handler still
        // understands those. A tool that answers true for a shared token takes it over.
        return tool.token && tool.token(token.text, ctx) ? DriverScript::Outcome::Done : DriverScript::Outcome::NotMine;
      },
      error);
  // A failed script ends the run before the answer, so stdout gets no JSON and the reason goes to
  // stderr.
  if (!played) {
    std::fprintf(stderr, "quillon-tool: %s\n", error.c_str());
    return 2;
  }
  // tool.frames has two meanings: the limit handed to runUntil when the tool has a `done` test,
  // otherwise the exact number of frames to run.
  if (tool.done)
    eng.runUntil(tool.done, tool.frames);
  else
    eng.runFrames(tool.frames);

  printToolAnswer(tool.name, world, tool.snapshot);
  return 0;
}

#ifdef QUILLON_HAS_WINDOW
// Gets only the tool, since scripts belong to the headless run. Returns 2 without a window, 1 if
// the scene does not load, and 0 after the loop ends.
int runWindowed(const scenes::ToolEntry& tool) {
  engine::WindowOptions options;
  options.title = "Quillon - " + tool.name;
  std::string error;
  auto backend = engine::SdlBackend::create(options, error);
  if (!backend) {
    std::fprintf(stderr,
                 "quillon-tool: no window (%s); run it with --headless --play \"...\", "
                 "or with SDL_VIDEODRIVER=offscreen\n",
                 error.c_str());
    return 2;
  }
  engine::Engine eng(std::move(backend));
  if (!eng.world().LoadSceneNow(tool.scene)) return 1;
  eng.run();
  return 0;
}
#endif

}  // namespace

void printToolAnswer(const std::string& name, engine::World& world,
                     const std::function<void(engine::Json&)>& snapshot) {
  Json j = Json::object();
  j["tool"] = name;
  j["scene"] = world.activeScene();
  j["frame"] = static_cast<long long>(engine::Time::frameCount());
  commonSnapshot(world, j);
  // The snapshot runs after the common fields, so it can add to them or replace them. The log is
  // gathered afterwards, so it includes lines the snapshot itself logs, and a "log" key set by the
  // snapshot is overwritten.
  if (snapshot) snapshot(j);
  Json log = Json::array();
  for (const auto& line : engine::Log::Lines())
    log.push((line.level == engine::LogLevel::Error ? "error: " : "") + line.text);
  j["log"] = std::move(log);
  std::cout << j.dump(2) << "\n";
}

int runTool(const ToolOptions& opt) {
  // Find looks in the catalog, so the registration has to come first.
  registerAllTools();
  const scenes::ToolEntry* tool = scenes::ToolCatalog::Find(opt.name);
  if (!tool) {
    std::fprintf(stderr, "quillon-tool: unknown tool '%s' (quillon-tool --list shows them)\n", opt.name.c_str());
    return 2;
  }
  // A tool with its own `run` gets the raw arguments and skips everything below: scenes, script
  // and the choice of window or headless.
  if (tool->run) return tool->run(opt.args);
  // The command line lets unknown flags through as extras, so for a scene tool a misspelt one such
  // as --headles is stopped here.
  if (!opt.args.empty()) {
    std::fprintf(stderr, "quillon-tool: %s takes no arguments of its own ('%s')\n", tool->name.c_str(),
                 opt.args[0].c_str());
    return 2;
  }
  if (tool->registerScenes) tool->registerScenes();
  // A tool that is not interactive runs headless even without the flag.
  if (!opt.headless && tool->interactive) {
#ifdef QUILLON_HAS_WINDOW
    return runWindowed(*tool);
#else
    std::fprintf(stderr,
                 "quillon-tool: %s needs the window, which this build does not have; "
                 "run it with --headless --play \"...\"\n",
                 tool->name.c_str());
    return 2;
#endif
  }
  return runHeadless(*tool, opt);
}

}  // namespace quillon::app
