/** @file Text resources and pictures by name, from the assets folder. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillon::engine {

/**
 * Resources are found by name under the assets folder: `NAME`, `NAME.txt` (texts) or
 * `NAME.png` (pictures), at the top or one folder down (`levels/Entrance.txt` answers to
 * "Entrance"). A name may hold folders ("LevelImages/Level12"). Names that climb out of the
 * assets folder ("..", absolute paths) are refused.
 *
 * The folder is `--assets DIR` when given, else `QUILLON_ASSETS`, else `../share/quillon`
 * from the running executable (an installed program), else the source tree named by the
 * marker file a build folder holds (see FindBeside). No path of the build machine is compiled in.
 */
class Resources {
 public:
  /**
   * Texts longer than this are refused with one error line, before they are read: the
   * largest the game ships (a level pack) is about 50 KB.
   */
  static constexpr std::uintmax_t kMaxTextBytes = 2U << 20U;
  /**
   * The whole text, or nothing when no such resource exists or it cannot be read or is
   * longer than kMaxTextBytes (one error line is logged).
   */
  [[nodiscard]] static std::optional<std::string> LoadText(const std::string& name);
  /** Like LoadText, without the error line when the resource does not exist (callers that probe). */
  [[nodiscard]] static std::optional<std::string> TryLoadText(const std::string& name);
  /**
   * The bytes of a file found by PicturePath or FindFile (preloaded bytes first), or nothing
   * when it is not a readable file (missing, a folder, no access).
   */
  [[nodiscard]] static std::optional<std::string> ReadFile(const std::filesystem::path& file);
  /** Path of a picture resource, or nothing. */
  [[nodiscard]] static std::optional<std::filesystem::path> PicturePath(const std::string& name);
  /** Path of any resource file by name and extension (".wav", ".ttf"...), or nothing. */
  [[nodiscard]] static std::optional<std::filesystem::path> FindFile(const std::string& name,
                                                                     const std::string& extension);

  [[nodiscard]] static const std::filesystem::path& root();
  static void SetRoot(const std::filesystem::path& dir);
  /**
   * Finds the default folder from the running executable (/proc/self/exe, else argv[0]);
   * when none is found the root is empty and RootProblem says so.
   */
  static void InitDefault(const char* argv0);
  /** Name of the file, at the top of a build folder, that holds the source tree's assets path. */
  static constexpr const char* kBuildMarker = "quillon-assets.path";
  /**
   * The assets folder for a program in `exeDir`: `exeDir/../share/quillon` when it is a
   * folder, else the folder named by the first kBuildMarker in `exeDir` or above it.
   */
  [[nodiscard]] static std::optional<std::filesystem::path> FindBeside(const std::filesystem::path& exeDir);
  /** Why the current root cannot serve as the assets folder (missing, not a folder), or nothing. */
  [[nodiscard]] static std::optional<std::string> RootProblem();
  /** Forget the name-to-file cache and any preloaded bytes (after files were written at run time). */
  static void ClearCache();

  /**
   * Reads a resource file into memory ahead of its use (a scene loading in the background
   * reads its files this way); returns the bytes read, or nothing when it cannot be read.
   */
  static std::optional<std::uintmax_t> Preload(const std::filesystem::path& file);
  /**
   * The preloaded bytes of `file`, handed over once: later reads go to the disk again, so a
   * file changed after the preload is read fresh. LoadText takes from here first.
   */
  [[nodiscard]] static std::optional<std::string> TakePreloaded(const std::filesystem::path& file);
};

}  // namespace quillon::engine
