/** @file An opened collection's levels for the level scene: titles, order, the proved best and the stars. */
#include "game/CollectionLevelSource.hpp"

#include <algorithm>

#include "game/LevelScoring.hpp"
#include "settings/Settings.hpp"

namespace quillon {

std::int32_t CollectionLevelSource::levelToStart(std::int32_t level) const noexcept {
  return holds(level) ? level : collection_->firstUnsolved();
}

std::int32_t CollectionLevelSource::levelAfter(std::int32_t level) const noexcept {
  return level % collection_->count() + 1;
}

std::optional<std::string> CollectionLevelSource::packText(std::int32_t level) const {
  if (!holds(level)) return std::nullopt;
  // The pack reader lays out the board; a collection level reads as a pack holding only it.
  std::string text = "Level " + std::to_string(level) + "\n\n";
  for (const std::string& row : collection_->level(level).rows) text.append(row).append("\n");
  return text.append("\n\n");
}

std::string CollectionLevelSource::title(std::int32_t level) const {
  std::string title = std::to_string(level) + "/" + std::to_string(collection_->count());
  if (holds(level)) title += " " + collection_->level(level).title;
  // The skipped levels are listed in the log; the title says there are some, so a player
  // missing a level knows where to look.
  if (const auto skipped = collection_->skipped().size())
    title += " (" + Settings::getWording(WordingKey::SkippedLevels, static_cast<std::int64_t>(skipped)) + ")";
  return title;
}

std::string CollectionLevelSource::levelFileName(std::int32_t level) const {
  return collection_->name() + "-" + std::to_string(level);
}

LevelSource::BestKind CollectionLevelSource::bestKind(std::int32_t level) const noexcept {
  switch (collection_->proof(level)) {
    case OwnCollection::Proof::Proved:
      return BestKind::Proved;
    case OwnCollection::Proof::NoneFound:
      return BestKind::PlayerOnly;
    case OwnCollection::Proof::NotYet:
      break;
  }
  return BestKind::NotProvedYet;
}

std::int32_t CollectionLevelSource::bestMoveToBeat(std::int32_t level) const noexcept {
  switch (bestKind(level)) {
    case BestKind::Proved:
      return collection_->provedBest(level);
    case BestKind::PlayerOnly:
      return collection_->bestSteps(level);
    case BestKind::NotProvedYet:
      break;
  }
  return 0;
}

std::int32_t CollectionLevelSource::playerBestSteps(std::int32_t level) const noexcept {
  return collection_->bestSteps(level);
}

std::int32_t CollectionLevelSource::playerStars(std::int32_t level) const noexcept {
  if (visitStars_ >= 0) return visitStars_;
  const std::int32_t best = collection_->bestSteps(level);
  if (best <= 0) return -1;
  switch (bestKind(level)) {
    case BestKind::Proved:
      return challengeStars(best, collection_->provedBest(level));
    case BestKind::PlayerOnly:
      return 3;  // the best is the player's own
    case BestKind::NotProvedYet:
      break;
  }
  return -1;
}

void CollectionLevelSource::levelStarted(std::int32_t) { visitStars_ = -1; }

LevelSource::Completion CollectionLevelSource::recordCompletion(std::int32_t level, std::int32_t steps, bool) {
  if (!holds(level)) return {};
  const std::int32_t before = collection_->bestSteps(level);
  collection_->record(level, steps);
  switch (bestKind(level)) {
    case BestKind::Proved:
      visitStars_ = challengeStars(steps, collection_->provedBest(level));
      break;
    case BestKind::PlayerOnly:
      // Measured against the player's own best, this completion included.
      visitStars_ = challengeStars(steps, before > 0 ? std::min(before, steps) : steps);
      break;
    case BestKind::NotProvedYet:
      visitStars_ = -1;
      break;
  }
  return {true, false};
}

}  // namespace quillon
