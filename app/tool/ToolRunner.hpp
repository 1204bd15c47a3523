/** @file Runs one developer tool from the catalog: headless with a script, or in the window. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Json.hpp"
#include "engine/World.hpp"

namespace quillon::app {

struct ToolOptions {
  std::string name;
  bool headless = false;
  std::string script;
  std::vector<std::string> args;  ///< the command tool's own arguments
};

/** Exit code: 0 done, 1 the tool failed, 2 bad name, flag or token (with one line on stderr). */
int runTool(const ToolOptions& options);

/**
 * Prints the one JSON object every headless tool answers with: the tool's name, the scene,
 * the frame, the visible labels, what `snapshot` adds, and the log lines.
 */
void printToolAnswer(const std::string& name, engine::World& world, const std::function<void(engine::Json&)>& snapshot);

/** Every tool family's registration, in one place. */
void registerAllTools();

}  // namespace quillon::app
