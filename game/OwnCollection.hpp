/** @file A level collection file the player opened: its playable levels, the ones skipped, and its own progress. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/search/LevelCollection.hpp"

namespace quillon {

/**
 * The levels of one collection file with the player's best step count for each. Its progress
 * lives in "collections/<key>.txt" of the data folder, apart from the 750 levels' record, and
 * is keyed by a hash of the file's bytes rather than by its path: the same file dropped from
 * another folder, renamed, or handed over by a browser (which gives no lasting path) keeps its
 * record, while an edited file, whose levels may have changed, starts afresh.
 *
 * Besides the player's best it keeps each level's proved shortest move count, found by the
 * solver or the hint table beside the play, so a level is proved once and not at every visit.
 *
 * The record is one line per level with something known, "LEVEL STEPS PROOF" (STEPS 0 for not
 * solved; PROOF the proved count, "?" not proved yet, "-" no proof within the budget), after a
 * first line naming the format; it is replaced whole through engine::writeFileAtomically. The
 * first format's lines, "LEVEL STEPS", still read (as not proved yet).
 */
class OwnCollection {
 public:
  /// A collection read from text; `name` is what solution files and titles call it.
  [[nodiscard]] static OwnCollection fromText(std::string name, std::string_view text);
  /// Reads a file; nothing, with `error` saying why, when it cannot be read or holds no
  /// playable level (the reasons of every skipped level are in `error` then).
  [[nodiscard]] static std::optional<OwnCollection> open(const std::filesystem::path& file, std::string& error);

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  /// 16 hex digits of the FNV-1a hash of the file's bytes.
  [[nodiscard]] const std::string& key() const noexcept { return key_; }
  [[nodiscard]] int count() const noexcept { return static_cast<int>(parsed_.levels.size()); }
  /// Level 1 to count().
  [[nodiscard]] const search::CollectionLevel& level(int number) const;
  /// The levels left out and refusals of the file, each with its line.
  [[nodiscard]] const std::vector<search::CollectionProblem>& skipped() const noexcept { return parsed_.problems; }
  /// One line per skipped level, "NAME line L: why".
  [[nodiscard]] std::vector<std::string> skippedLines() const;

  /// The first level without a best count, or 1 when every level is solved.
  [[nodiscard]] int firstUnsolved() const noexcept;
  /// The player's best step count on a level; 0 when not solved (or no such level).
  [[nodiscard]] std::int32_t bestSteps(int number) const noexcept;
  /// Keeps `steps` as the level's best when it is the first or a better count.
  void record(int number, std::int32_t steps);

  /// What is known of a level's shortest move count.
  enum class Proof {
    NotYet,    ///< no proof has ended yet
    Proved,    ///< provedBest() is the proved shortest count
    NoneFound  ///< the search ended without a proof (budget spent, or no solution at all)
  };
  [[nodiscard]] Proof proof(int number) const noexcept;
  /// The proved shortest move count; 0 unless proof() is Proved.
  [[nodiscard]] std::int32_t provedBest(int number) const noexcept;
  /// Keeps the end of a level's proof: the proved count, or nothing when none was found.
  void recordProof(int number, std::optional<std::int32_t> moves);

  /// Where the record of this collection is kept under a data folder.
  [[nodiscard]] std::filesystem::path recordPath(const std::filesystem::path& dataFolder) const;
  /// Reads the record; a damaged one is logged and kept aside as "<key>.txt.damaged".
  void load(const std::filesystem::path& dataFolder);
  /// Writes the record; false, with an error line in the log, when it was not written.
  bool save(const std::filesystem::path& dataFolder) const;

 private:
  std::string name_;
  std::string key_;
  search::Collection parsed_;
  std::vector<std::int32_t> best_;    ///< per level, 0 for not solved
  std::vector<std::int32_t> proved_;  ///< per level: the proved count, 0 not yet, -1 none found
};

}  // namespace quillon
