/** @file The commands of quillon-author by name: the level pipeline's stages behind its command line. */
#pragma once

#include <string>
#include <vector>

namespace quillon::authoring {

/// Runs one command of the level pipeline from its words (`generate --pack Easy ...`).
class AuthorCommands {
 public:
  /**
   * The command named by `args[0]` with the options after it. Exit code: 0 done, 2 a bad
   * command line (with the usage on stderr), else the command's own failure code.
   */
  [[nodiscard]] static int run(const std::vector<std::string>& args);
};

}  // namespace quillon::authoring
