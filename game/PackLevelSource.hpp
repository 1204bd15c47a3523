/** @file The 750 built-in levels as the level scene's source: the five packs and the best-move table. */
#pragma once

#include "game/LevelSource.hpp"
#include "progress/ChallengeData.hpp"

namespace quillon {

/**
 * The five built-in packs of 150 levels. Its record is the controller's: the per-level arrays
 * of the save file, read and written with the diamonds, which this source reads and fills in
 * place. Stars measure against the built-in best-move table, proved by the authoring solver.
 */
class PackLevelSource final : public LevelSource {
 public:
  using LevelArray = ChallengeData::LevelArray;

  /// The arrays must outlive the source (the controller owns both).
  PackLevelSource(LevelArray& bestSteps, LevelArray& stars, const LevelArray& bestMoves) noexcept
      : bestSteps_(bestSteps), stars_(stars), bestMoves_(bestMoves) {}

  [[nodiscard]] std::int32_t levelCount() const noexcept override;
  [[nodiscard]] std::int32_t levelToStart(std::int32_t level) const noexcept override { return level; }
  [[nodiscard]] std::int32_t levelAfter(std::int32_t level) const noexcept override;
  [[nodiscard]] std::optional<std::string> packText(std::int32_t level) const override;
  [[nodiscard]] std::string title(std::int32_t level) const override;
  [[nodiscard]] std::string levelFileName(std::int32_t level) const override;
  [[nodiscard]] bool offersAutoSolve() const noexcept override { return true; }

  [[nodiscard]] std::int32_t bestMoveToBeat(std::int32_t level) const noexcept override;
  [[nodiscard]] BestKind bestKind(std::int32_t) const noexcept override { return BestKind::Proved; }
  [[nodiscard]] std::int32_t playerBestSteps(std::int32_t level) const noexcept override;
  [[nodiscard]] std::int32_t playerStars(std::int32_t level) const noexcept override;

  void levelStarted(std::int32_t) override {}
  Completion recordCompletion(std::int32_t level, std::int32_t steps, bool autoSolved) override;
  void loadRecord(const std::filesystem::path&) override {}
  void saveRecord(const std::filesystem::path&) const override {}

 private:
  LevelArray& bestSteps_;
  LevelArray& stars_;
  const LevelArray& bestMoves_;
};

}  // namespace quillon
