/** @file Application services. */
#include "engine/Application.hpp"

#include <cstdlib>
#include <optional>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"

namespace fs = std::filesystem;

namespace quillon::engine {

namespace {
// Keeps one process-wide set of settings behind static functions: setters store a value, and
// getters return it or work out a default from the environment. Links and clipboard texts go to
// the current engine's back end, or to the log when there is no engine. Quitting only raises a
// flag, which stays up until resetQuit.
struct AppState {
  std::optional<fs::path> dataPath;
  bool dataPathMade = false;
  int frameRate = -1;
  std::optional<std::string> language;
  bool quit = false;
};
AppState& st() {
  static AppState s;
  return s;
}
}  // namespace

const fs::path& Application::persistentDataPath() {
  auto& s = st();
  // Worked out once and kept, so later changes to the environment have no effect on it.
  if (!s.dataPath) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      s.dataPath = fs::path(xdg) / "Quillon";
    else if (const char* home = std::getenv("HOME"); home && *home)
      s.dataPath = fs::path(home) / ".local" / "share" / "Quillon";
    else
      s.dataPath = fs::path("Quillon");
  }
  if (!s.dataPathMade) {
    // Set before the attempt, so a failure is logged once and not retried until SetDataPath clears
    // the flag.
    s.dataPathMade = true;
    std::error_code ec;
    fs::create_directories(*s.dataPath, ec);
    if (ec) Log::Error("Cannot create the data folder " + s.dataPath->string() + ": " + ec.message());
  }
  return *s.dataPath;
}

void Application::SetDataPath(const fs::path& dir) {
  st().dataPath = dir;
  st().dataPathMade = false;
}

int Application::targetFrameRate() { return st().frameRate; }
void Application::SetTargetFrameRate(int fps) { st().frameRate = fps; }

void Application::OpenURL(const std::string& url) {
  if (Engine::hasCurrent())
    Engine::current().backend().openURL(url);
  else
    Log::Info("Open URL: " + url);
}

void Backend::setClipboardText(const std::string& text) { Log::Info("Clipboard: " + text); }

void Application::SetClipboardText(const std::string& text) {
  if (Engine::hasCurrent())
    Engine::current().backend().setClipboardText(text);
  else
    Log::Info("Clipboard: " + text);
}

void Application::OfferFileOpen(bool offered) {
  if (Engine::hasCurrent()) Engine::current().backend().offerFileOpen(offered);
}

std::string Application::deviceLocale() {
  if (st().language) return *st().language;
  // An empty variable counts as unset: LC_ALL="" with LANG="de_DE.UTF-8" gives "de_DE.UTF-8".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}

void Application::SetLanguageOverride(const std::string& code) {
  // Storing an empty code would make deviceLocale return "" instead of reading the environment
  // again.
  if (code.empty())
    st().language.reset();
  else
    st().language = code;
}

void Application::Quit() { st().quit = true; }
bool Application::quitRequested() { return st().quit; }
void Application::resetQuit() { st().quit = false; }

}  // namespace quillon::engine
