/** @file The application: data folder, frame rate, store links, device language, quitting. */
#pragma once

#include <filesystem>
#include <string>

namespace quillon::engine {

class Application {
 public:
  /**
   * The persistent data folder: `--data-dir DIR` when given, else `$XDG_DATA_HOME/Quillon`,
   * else `~/.local/share/Quillon`. Made on first use; when it cannot be made, one error line
   * is logged and the path is still returned (writes will then fail with their own errors).
   */
  [[nodiscard]] static const std::filesystem::path& persistentDataPath();
  static void SetDataPath(const std::filesystem::path& dir);

  /** The frame rate the app asks for (the window back end paces to it). */
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  /** Opens a link with the platform (the desktop's URL opener; logged when headless). */
  static void OpenURL(const std::string& url);

  /** Puts a text on the platform's clipboard (the desktop's; logged when headless). */
  static void SetClipboardText(const std::string& text);
  /** Shows the platform's own "open a level file" control (a browser page's) while offered. */
  static void OfferFileOpen(bool offered);

  /**
   * The device locale as the platform names it, e.g. "fr_FR.UTF-8": the `--lang` override
   * when set, else LC_ALL, then LC_MESSAGES, then LANG (read anew on every call), else "".
   */
  [[nodiscard]] static std::string deviceLocale();
  static void SetLanguageOverride(const std::string& code);

  /** Asks the frame loop to end after this frame. */
  static void Quit();
  [[nodiscard]] static bool quitRequested();
  static void resetQuit();
};

}  // namespace quillon::engine
