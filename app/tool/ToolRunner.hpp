/** @file Runs one developer tool from the catalog: headless with a script, or in the window. */
#pragma once

#include <string>
#include <vector>

namespace quillon::app {

struct ToolOptions {
  std::string name;
  bool headless = false;
  std::string script;
  std::vector<std::string> args;  ///< the command tool's own arguments
};

/** Exit code: 0 done, 1 the tool failed, 2 bad name, flag or token (with one line on stderr). */
int runTool(const ToolOptions& options);

/** Every tool family's registration, in one place. */
void registerAllTools();

}  // namespace quillon::app
