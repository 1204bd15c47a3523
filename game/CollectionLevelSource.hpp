/** @file A collection file the player opened as the level scene's source: its levels, its record, its proved bests. */
#pragma once

#include <memory>

#include "game/LevelSource.hpp"
#include "game/OwnCollection.hpp"

namespace quillon {

/**
 * The playable levels of an opened collection file. No table ships with them: the best a
 * completion is measured against is the level's proved shortest count once its proof has
 * ended (the controller proves it beside the play). Until then a completion is kept but earns
 * no stars, since a guess could hand out three for a poor solution; a level whose proof found
 * nothing within its budget falls back on the player's own best, this completion included.
 * Own levels earn no diamonds and sell no auto-solve (they carry no stored solution).
 */
class CollectionLevelSource final : public LevelSource {
 public:
  explicit CollectionLevelSource(std::shared_ptr<OwnCollection> collection) noexcept
      : collection_(std::move(collection)) {}

  [[nodiscard]] const OwnCollection& collection() const noexcept { return *collection_; }

  [[nodiscard]] std::int32_t levelCount() const noexcept override { return collection_->count(); }
  /// A number the collection does not hold (a stale selection) starts its first unsolved level.
  [[nodiscard]] std::int32_t levelToStart(std::int32_t level) const noexcept override;
  /// Through the file, from the last level round to the first.
  [[nodiscard]] std::int32_t levelAfter(std::int32_t level) const noexcept override;
  [[nodiscard]] std::optional<std::string> packText(std::int32_t level) const override;
  /// "N/COUNT TITLE", and how many levels of the file were skipped.
  [[nodiscard]] std::string title(std::int32_t level) const override;
  [[nodiscard]] std::string levelFileName(std::int32_t level) const override;
  [[nodiscard]] bool offersAutoSolve() const noexcept override { return false; }

  [[nodiscard]] std::int32_t bestMoveToBeat(std::int32_t level) const noexcept override;
  [[nodiscard]] BestKind bestKind(std::int32_t level) const noexcept override;
  [[nodiscard]] std::int32_t playerBestSteps(std::int32_t level) const noexcept override;
  /// This visit's completion's stars once there is one, else those of the player's best.
  [[nodiscard]] std::int32_t playerStars(std::int32_t level) const noexcept override;

  void levelStarted(std::int32_t level) override;
  Completion recordCompletion(std::int32_t level, std::int32_t steps, bool autoSolved) override;
  void loadRecord(const std::filesystem::path& dataFolder) override { collection_->load(dataFolder); }
  void saveRecord(const std::filesystem::path& dataFolder) const override { collection_->save(dataFolder); }

 private:
  std::shared_ptr<OwnCollection> collection_;
  std::int32_t visitStars_ = -1;  ///< stars of this visit's completion; -1 before one
};

}  // namespace quillon
