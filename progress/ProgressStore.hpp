/** @file The progress record's load and save as the scenes call them, reporting to the engine's log. */
#pragma once

#include <filesystem>

#include "progress/ChallengeData.hpp"
#include "progress/SaveFile.hpp"

namespace quillon {

/**
 * Loads and saves the player's ChallengeData in "/Quillon.data" of a data folder, writing what
 * happens to engine::Log (damaged files, failed writes; nothing on success). See SaveFile for
 * the file's format and safety rules.
 *
 * The level scene (LevelControl) at every level start, and after every change that earns
 * something:
 *
 *     ProgressStore store;                        // the application's data folder
 *     ChallengeData record = store.loadForPlay(); // writes the defaults at once on a new install
 *     ...
 *     record.coins += 1;
 *     store.save(record);                         // false (and an error line) when not written
 *
 * The menu scene reads its own copy and never writes:
 *
 *     ChallengeData record = ProgressStore().load().record;
 *
 * Main thread only, one scene at a time.
 */
class ProgressStore {
 public:
  /// The store of engine::Application::persistentDataPath().
  ProgressStore();
  explicit ProgressStore(const std::filesystem::path& dataFolder,
                         const engine::FileOps& ops = engine::FileOps::system());

  /// Reads the record without writing one. `source` tells whether it came from the file, from
  /// the backup copy (the file was missing, or damaged and moved aside) or is the fresh record.
  /// When a copy exists but cannot be read just now, the record this run last read or saved
  /// stands in (Source::Memory), else the fresh record (Source::Unreachable); saves of a record
  /// grown from that stand-in are refused while any copy exists, so it never replaces the file.
  [[nodiscard]] SaveFile::Loaded load() const;

  /// The level start's read: like load(), and when the record did not come from the file (no
  /// file yet, or it was missing or damaged) it is written at once, so the file exists and is
  /// whole from the first level start on.
  [[nodiscard]] ChallengeData loadForPlay() const;

  /// Replaces the saved record whole; true when the file now holds `data`. After a load that
  /// handed out the fresh record for an unreadable file, every save first reads the file again.
  bool save(const ChallengeData& data) const;

  [[nodiscard]] const SaveFile& file() const noexcept { return file_; }

 private:
  SaveFile file_;
};

}  // namespace quillon
