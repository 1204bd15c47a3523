/** @file quillon: the game in its window, or with --headless the scripted driver that prints the level's state. */
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/DriverOutput.hpp"
#include "app/GameOptions.hpp"
#include "app/HeadlessDriver.hpp"
#include "app/WindowMain.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/ads/AdSwitches.hpp"

namespace {

// Decimal digits only: "010" is level 10, and "0x10", "+5", " 5" or "5 " are refused rather
// than read as another number or half read.
bool decimalLevel(const std::string& text, int& level) {
  // At most nine digits keep the value inside a 32-bit int, so std::stoi cannot throw: "999999999"
  // fits, while ten digits might not. On a refusal `level` keeps its old value.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  level = std::stoi(text);
  return true;
}

}  // namespace

// Parses into `opt`, refuses bad values with exit code 2, applies the engine's process-wide
// settings, and only then starts a runner. A new setting belongs before the branch on
// opt.headless, so that both runners find it in place.
int main(int argc, char** argv) {
  using namespace quillon;
  // argc may be 0, in which case argv[0] holds no program name. The default root is set before
  // parsing, so --assets can replace it further down.
  engine::Resources::InitDefault(argc > 0 ? argv[0] : nullptr);

  CLI::App cli{
      "Quillon, a box-pushing puzzle game. With --headless it plays a script on one level "
      "and prints the level's state as JSON.",
      "quillon"};
  app::GameOptions opt;
  cli.add_flag("--headless", opt.headless, "Run without a window: play --play on --level, print JSON");
  cli.add_option("--assets", opt.assets, "Assets folder")->check(CLI::ExistingDirectory);
  cli.add_option("--data-dir", opt.dataDir, "Folder of the save file");
  cli.add_option("--lang", opt.lang, "Language code instead of the locale's (fr, de, zh_TW...)");
  // Bound as text rather than to opt.level, so that decimalLevel alone decides what counts as a
  // number.
  std::string levelText;
  cli.add_option("--level", levelText, "Level number, 1 to 750 (decimal); with --open, of the collection");
  cli.add_option("--open", opt.open, "Play a level collection file (# $ . @ * + and floor); see docs/own-levels.md");
  cli.add_option("--replay", opt.replay, "Headless: replay a move text file (LURD, capitals for pushes) first");
  cli.add_option("--play", opt.play, "Script of tokens, separated by spaces (see docs/driver.md)");
  cli.add_option("--screenshot", opt.screenshot, "Window: play the script, save the frame as PNG, quit");
  cli.add_flag("--verbose", opt.verbose, "Echo the log to stderr");
  cli.add_option("--scene", opt.scene,
                 "First scene: Start (the menu) or Game (a level); without it the window opens on the menu, or on "
                 "--level N when given, and the driver on --level N")
      ->check(CLI::IsMember({"Game", "Start"}));
  cli.add_option("--ads", opt.ads,
                 "Ad switches, comma-separated: fill, no-fill, load-failure, show-failure, latency=S, countdown=S, "
                 "reward=N");
  cli.add_option("--consent", opt.consent, "Consent step: remembered (default), required, not-required, update-error");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as a ParseError too, with code 0. Its various error codes are folded
    // into 2, the code for a refused command line.
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  // The count tells a missing --level from an empty one: an empty text is refused by decimalLevel
  // instead of passing as "not given".
  if (cli.count("--level") > 0) {
    const std::string range = opt.open.empty() ? "from 1 to 750" : "of the collection";
    if (!decimalLevel(levelText, opt.level)) {
      std::cerr << "quillon: --level must be a level number " << range << " in decimal digits (got '" << levelText
                << "')\n";
      return 2;
    }
    // A collection's own upper end is known once its file is read.
    if (!opt.open.empty() && opt.level < 1) {
      std::cerr << "quillon: --level must be a level number of the collection, 1 or more (got " << opt.level << ")\n";
      return 2;
    }
    // Both ends are known for the built-in levels: 1 and 750 pass, 0 and 751 do not. A minus sign
    // never gets past decimalLevel, so 0 is the only value below 1 that arrives here.
    if (opt.open.empty() && (opt.level < 1 || opt.level > 750)) {
      std::cerr << "quillon: --level must be a level number from 1 to 750 (got " << opt.level << ")\n";
      return 2;
    }
  }
  // An empty name looks like no --open to each opt.open.empty() test, so it has to be caught by
  // count. Because the level is checked first, an empty --open with --level 900 gets the 1 to 750
  // message.
  if (cli.count("--open") > 0 && opt.open.empty()) {
    std::cerr << "quillon: --open needs a level collection file\n";
    return 2;
  }
  // SetDataPath is skipped for an empty folder, so without this refusal the run would go on with
  // the default one.
  if (cli.count("--data-dir") > 0 && opt.dataDir.empty()) {
    std::cerr << "quillon: --data-dir needs a folder; an empty one would mean your own data folder\n";
    return 2;
  }
  // The root has to be set before RootProblem is asked, or the default folder would be judged
  // instead of the one given.
  if (!opt.assets.empty()) engine::Resources::SetRoot(opt.assets);
  if (auto problem = engine::Resources::RootProblem()) {
    std::cerr << "quillon: " << *problem << "\n";
    return 2;
  }
  if (!opt.dataDir.empty()) engine::Application::SetDataPath(opt.dataDir);
  if (!opt.lang.empty()) engine::Application::SetLanguageOverride(opt.lang);
  engine::Log::SetEcho(opt.verbose);
  auto& adSwitches = engine::ads::AdSwitches::current();
  // Both calls are made while the list is built, before the loop body runs: the consent text is
  // applied even if the ads text had an error, but only the first error is printed.
  for (auto error : {opt.ads.empty() ? std::nullopt : adSwitches.applyAds(opt.ads),
                     opt.consent.empty() ? std::nullopt : adSwitches.applyConsent(opt.consent)})
    if (error) {
      std::cerr << "quillon: " << *error << "\n";
      return 2;
    }

  if (opt.headless) {
    if (!opt.screenshot.empty()) {
      std::cerr << "quillon: --screenshot needs the window; leave out --headless\n";
      return 2;
    }
    // The driver has no menu to fall back on, so it must be told where to begin. --scene Game
    // alone is refused because it names no level.
    if (cli.count("--level") == 0 && opt.open.empty() && opt.scene != "Start") {
      std::cerr << "quillon: --headless needs --level N (1 to 750), --open FILE, or --scene Start\n";
      return 2;
    }
    // The run is an argument of finishOutput, so it has ended and written its output before
    // finishOutput gets its exit code.
    return app::finishOutput("quillon", app::runHeadless(opt, std::cout, std::cerr));
  }
  return app::finishOutput("quillon", app::runWindow(opt));
}
