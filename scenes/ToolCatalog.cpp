/** @file The tool catalog. */
#include "scenes/ToolCatalog.hpp"

#include <algorithm>

namespace quillon::scenes {

namespace {
// Keeps the developer tools in one list shared by the whole program, created on first use, so that
// tools can be added at any time.
std::vector<ToolEntry>& tools() {
  static std::vector<ToolEntry> list;
  return list;
}
}  // namespace

void ToolCatalog::Add(ToolEntry tool) {
  auto& list = tools();
  auto it = std::find_if(list.begin(), list.end(), [&](const ToolEntry& t) { return t.name == tool.name; });
  if (it != list.end())
    *it = std::move(tool);
  else
    list.push_back(std::move(tool));
}

// The pointer leads into the vector, so adding another tool can invalidate it; look the tool up
// again afterwards.
const ToolEntry* ToolCatalog::Find(const std::string& name) {
  for (const auto& t : tools())
    if (t.name == name) return &t;
  return nullptr;
}

const std::vector<ToolEntry>& ToolCatalog::All() { return tools(); }

}  // namespace quillon::scenes
