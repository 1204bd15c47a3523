/** @file What the quillon command line asks for: window or headless driver, folders, language, level, script. */
#pragma once

#include <string>

namespace quillon::app {

struct GameOptions {
  bool headless = false;
  std::string assets;          ///< --assets DIR, empty for the default folder
  std::string dataDir;         ///< --data-dir DIR, empty for the application's data folder
  std::string lang;            ///< --lang CODE, empty for the locale's language
  int level = 0;               ///< --level N (1 to 750); 0 when not given
  std::string play;            ///< --play "SCRIPT": driver tokens separated by spaces
  std::string screenshot;      ///< --screenshot FILE: play the script in the window, then capture
  bool verbose = false;        ///< echo the log to stderr
  std::string scene = "Game";  ///< --scene NAME: the first scene, "Game" (a level) or "Start" (the menu)
  std::string ads;             ///< --ads MODE: the local ad network's switches (see docs/menus-and-ads.md)
  std::string consent;         ///< --consent MODE: how the consent step answers
};

}  // namespace quillon::app
