/** @file The level being played, kept beside the save: which level and its moves, so that a reload or a new start
 * comes back to it as it was. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class LevelSource;

/**
 * A small record of its own in the data folder (never part of the save file): the level set
 * and level in play, a fingerprint of its map, and the three move strings the figure keeps
 * (the step history, the steps redo can play again, the history a restart ended). It is
 * written while a level is played, read once when the game starts and then removed, and only
 * taken when it fits the level it names: the same level set, the same map, and moves that
 * replay on it as they were recorded (walk letters walk, push letters push). The replayed
 * moves are the player's moves, so the counts come out as they were.
 *
 * The text is line-based, one `key value` a line after a first line naming the format:
 *
 *     quillon level in play 1
 *     set packs
 *     level 12
 *     board 9f1c2ab04d7e3355
 *     history UURVE
 *     redo L
 *     restart
 */
class LevelInPlay {
 public:
  /// The record's file in the data folder.
  static constexpr const char* kFileName = "level-in-play.txt";
  /// The level set of the 750 built-in levels; an opened collection is "collection <name>".
  static constexpr const char* kPacks = "packs";
  /// Longer records are not read: far more moves than any level takes.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

  std::string levelSet;
  std::int32_t level = 0;
  std::uint64_t board = 0;  ///< fingerprint() of the level's map rows
  std::string history;      ///< step history letters: U D L R walk, V E M S push
  std::string redo;         ///< steps redo plays again, newest last
  std::string restarted;    ///< the history a restart ended, while one undo brings it back

  friend bool operator==(const LevelInPlay&, const LevelInPlay&) = default;

  /// Nothing to come back to: no move was made, taken back or restarted away.
  [[nodiscard]] bool empty() const noexcept { return history.empty() && redo.empty() && restarted.empty(); }

  [[nodiscard]] std::string text() const;
  /// Reads text(); nothing, with `error` saying what is wrong, for a broken record.
  [[nodiscard]] static std::optional<LevelInPlay> parse(std::string_view text, std::string& error);
  /// FNV-1a over the rows, each ended by a line feed.
  [[nodiscard]] static std::uint64_t fingerprint(const std::vector<std::string>& rows) noexcept;

  /// Why the record does not fit level `level` of `levelSet` whose map is `rows`; empty when
  /// it fits and its moves replay there.
  [[nodiscard]] std::string misfit(std::string_view levelSet, std::int32_t level,
                                   const std::vector<std::string>& rows) const;
  /// misfit() against the level of `source` (of the level set `levelSet`) the record names.
  [[nodiscard]] std::string misfitIn(const LevelSource& source, std::string_view levelSet) const;

  /// Reads the record of `dataFolder` and removes the file: a record is taken once. Nothing
  /// when there is none; a broken or unreadable one logs why.
  [[nodiscard]] static std::optional<LevelInPlay> take(const std::filesystem::path& dataFolder);
  /// Writes the record (a failed write logs why and keeps the old one). Written after every
  /// move, on the frame thread, so it is not flushed to the disk: a power cut may lose it (the
  /// level then starts afresh), never leave part of it.
  void store(const std::filesystem::path& dataFolder) const;
  /// Removes the record, when there is one.
  static void drop(const std::filesystem::path& dataFolder);
};

}  // namespace quillon
