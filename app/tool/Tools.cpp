/** @file The tool families known to quillon-tool. Each family adds its registration call here. */
#include "app/tool/ToolRunner.hpp"
#include "scenes/ToolCatalog.hpp"

namespace quillon::app {

void registerAllTools() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace quillon::app
