/** @file Where the levels in play come from: the built-in packs or a collection the player opened. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillon {

/**
 * The levels the level scene plays and what is known of the player's play on them: their
 * texts, titles, order, best counts, stars and record. The controller chooses one when a
 * collection is opened or closed and asks it wherever the two kinds of level differ, so the
 * level loop itself never asks which kind it plays.
 *
 * Level numbers run from 1 to levelCount(); a number outside that range has no text, no best
 * and no record.
 */
class LevelSource {
 public:
  /// How far the best count a completion is measured against can be trusted.
  enum class BestKind {
    Proved,        ///< bestMoveToBeat() is a proved shortest count: stars measure against it
    NotProvedYet,  ///< its proof is still to come: no stars are given on a guess
    PlayerOnly     ///< no proof can be had: the player's own best stands in for it
  };
  /// What a completion changed in the record.
  struct Completion {
    bool recorded = false;      ///< the record took it (save it)
    bool bonusDiamond = false;  ///< it earns the first-completion diamond
  };

  LevelSource() = default;
  LevelSource(const LevelSource&) = delete;
  LevelSource& operator=(const LevelSource&) = delete;
  virtual ~LevelSource() = default;

  [[nodiscard]] virtual std::int32_t levelCount() const noexcept = 0;
  [[nodiscard]] bool holds(std::int32_t level) const noexcept { return level >= 1 && level <= levelCount(); }
  /// The level to start when `level` is asked for (a stale number may lead elsewhere).
  [[nodiscard]] virtual std::int32_t levelToStart(std::int32_t level) const noexcept = 0;
  /// The level "next" moves on to.
  [[nodiscard]] virtual std::int32_t levelAfter(std::int32_t level) const noexcept = 0;
  /// The text of the pack holding the level, in the pack reader's format; nothing (with an
  /// error line in the log) when there is none.
  [[nodiscard]] virtual std::optional<std::string> packText(std::int32_t level) const = 0;
  /// The title the display shows.
  [[nodiscard]] virtual std::string title(std::int32_t level) const = 0;
  /// What solution files call the level: "<pack>-<number in pack>" or "<collection>-<number>".
  [[nodiscard]] virtual std::string levelFileName(std::int32_t level) const = 0;
  /// Whether the level carries a stored solution that auto-solving may sell.
  [[nodiscard]] virtual bool offersAutoSolve() const noexcept = 0;

  /// The count stars are measured against; 0 when none is known.
  [[nodiscard]] virtual std::int32_t bestMoveToBeat(std::int32_t level) const noexcept = 0;
  [[nodiscard]] virtual BestKind bestKind(std::int32_t level) const noexcept = 0;
  /// The player's recorded step count on the level; 0 when not solved yet.
  [[nodiscard]] virtual std::int32_t playerBestSteps(std::int32_t level) const noexcept = 0;
  /// Stars of the player's record on the level; -1 when not rated.
  [[nodiscard]] virtual std::int32_t playerStars(std::int32_t level) const noexcept = 0;

  /// A start of the level (a visit's own state starts afresh).
  virtual void levelStarted(std::int32_t level) = 0;
  /// A completion in `steps` steps, by hand or by the auto-solver.
  virtual Completion recordCompletion(std::int32_t level, std::int32_t steps, bool autoSolved) = 0;
  /// Reads and writes the record this source keeps apart from the 750 levels' save file
  /// (which the controller reads and writes with the diamonds).
  virtual void loadRecord(const std::filesystem::path& dataFolder) = 0;
  virtual void saveRecord(const std::filesystem::path& dataFolder) const = 0;
};

}  // namespace quillon
