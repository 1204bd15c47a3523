/** @file quillon-tool: runs one developer tool (box-puzzle, line-puzzle or scene extra) by name. */
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/DriverOutput.hpp"
#include "app/tool/ToolRunner.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "scenes/ToolCatalog.hpp"

// Settings are applied before any tool is looked up or run. Exit code 2 stands for a refused
// command line; other codes come from the tool through runTool and finishOutput.
int main(int argc, char** argv) {
  using namespace quillon;
  engine::Resources::InitDefault(argc > 0 ? argv[0] : nullptr);

  CLI::App cli{"Runs one of Quillon's developer tools by name.", "quillon-tool"};
  app::ToolOptions opt;
  std::string assets, dataDir, lang;
  bool list = false, verbose = false;
  cli.add_option("name", opt.name, "Tool to run (see --list)");
  cli.add_flag("--list", list, "List the tools and exit");
  cli.add_flag("--headless", opt.headless, "Run without a window and print a JSON snapshot");
  cli.add_option("--play", opt.script, "Script of tokens to play (headless)");
  cli.add_option("--assets", assets, "Assets folder")->check(CLI::ExistingDirectory);
  cli.add_option("--data-dir", dataDir, "Data folder the tool reads and writes");
  cli.add_option("--lang", lang, "Language code instead of the locale's");
  cli.add_flag("--verbose", verbose, "Echo the log to stderr");
  // Lets a command tool's own flags through: in "captureLevelImage --from 1 --to 5" the first word
  // fills `name` and the other four stay in cli.remaining().
  cli.allow_extras();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  opt.args = cli.remaining();
  if (cli.count("--data-dir") > 0 && dataDir.empty()) {
    std::fprintf(stderr, "quillon-tool: --data-dir needs a folder; an empty one would mean your own data folder\n");
    return 2;
  }
  if (!assets.empty()) engine::Resources::SetRoot(assets);
  if (!dataDir.empty()) engine::Application::SetDataPath(dataDir);
  if (!lang.empty()) engine::Application::SetLanguageOverride(lang);
  engine::Log::SetEcho(verbose);

  // Listing comes before the checks of the name and the assets folder, so it needs neither. It
  // registers the tools itself because runTool is not reached on this path.
  if (list) {
    app::registerAllTools();
    for (const auto& t : scenes::ToolCatalog::All())
      std::cout << t.name << (t.interactive ? " (window)" : "") << "  " << t.summary << "\n";
    return app::finishOutput("quillon-tool", 0);
  }
  if (opt.name.empty()) {
    std::fprintf(stderr, "quillon-tool: name a tool (quillon-tool --list shows them)\n");
    return 2;
  }
  // Asked after SetRoot, so that a folder given with --assets is the one examined.
  if (auto problem = engine::Resources::RootProblem()) {
    std::fprintf(stderr, "quillon-tool: %s\n", problem->c_str());
    return 2;
  }
  return app::finishOutput("quillon-tool", app::runTool(opt));
}
