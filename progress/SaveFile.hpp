/** @file The save file "/Quillon.data" in the data folder: checked reading, crash-safe writing. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileOps.hpp"
#include "progress/ChallengeData.hpp"

namespace quillon {

/**
 * The save file of one data folder, without any logging of its own: each operation returns the
 * lines it has to report, and ProgressStore passes them to the engine's log.
 *
 * Files, all in the data folder:
 * - "Quillon.data"              the record (the folder path followed directly by "/Quillon.data");
 * - "Quillon.data.bak"          a second copy, written just before the record on every save;
 * - "Quillon.data.tmp", "Quillon.data.bak.tmp"  the half-written copies of a save in progress;
 * - "Quillon.data.unreadable-N" a file that could not be read, moved aside and kept.
 *
 * A save writes the whole record to a temporary file in the same folder, flushes it to the
 * disk, then renames it over the old file, so whenever the process dies the file holds either
 * the old record or the new one. A file whose bytes were read and found wrong is never
 * overwritten: it is moved aside under a free "unreadable-N" name, and loading goes on from the
 * backup copy when that one reads, else from the defaults. A file that could not be opened or
 * read at all (EMFILE, EACCES, EIO) says nothing about its bytes: it is left where it is, and
 * when no copy reads the load says Unreachable, so that the defaults are not saved over it. A missing file is read from
 * the backup copy as well (an earlier read may have moved the damaged file aside without writing a new one); with
 * neither file, the defaults are the fresh record of a new installation.
 *
 * One writer at a time: the game's main thread, one scene at a time.
 */
class SaveFile {
 public:
  /// Where a loaded record came from.
  enum class Source {
    File,         ///< "Quillon.data" read fine
    Backup,       ///< "Quillon.data" was missing, or unreadable and moved aside; the backup read fine
    Defaults,     ///< no file, or nothing readable: the fresh record
    Unreachable,  ///< a copy exists but could not be opened or read just now, and no copy read:
                  ///< the fresh record stands in, and must not be saved over the file
    Memory,       ///< (ProgressStore only) as Unreachable, with the copy last read or saved in this
                  ///< run standing in
  };

  /// One line to report; `error` picks the log level.
  struct Note {
    bool error = false;
    std::string text;
  };

  struct Loaded {
    ChallengeData record;
    Source source = Source::Defaults;
    std::vector<Note> notes;
  };

  struct Saved {
    bool ok = false;  ///< "Quillon.data" now holds the new record
    std::vector<Note> notes;
  };

  /// Files larger than this are not save files (the real one is about 6 KB); they are
  /// refused without reading them into memory.
  static constexpr std::uintmax_t kMaxBytes = 1U << 20U;

  /// `ops` must outlive the SaveFile; tests pass a table that fails on purpose.
  explicit SaveFile(const std::filesystem::path& dataFolder, const engine::FileOps& ops = engine::FileOps::system());

  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
  [[nodiscard]] const std::filesystem::path& backupPath() const noexcept { return backup_; }

  /// Reads the record; never writes a record (it only moves unreadable files aside).
  [[nodiscard]] Loaded load() const;

  /// Replaces the record, creating the data folder when it is missing.
  [[nodiscard]] Saved save(const ChallengeData& data) const;

 private:
  const engine::FileOps* ops_;
  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::filesystem::path backup_;
};

}  // namespace quillon
