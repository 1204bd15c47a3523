/** @file The level in play kept in the data folder while it is played, and given back to its board after a reload
 * or a new start. */
#include <utility>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"

namespace quillon {

bool LevelControl::keepsLevelInPlay = false;
std::optional<LevelInPlay> LevelControl::resume;

std::string LevelControl::levelSetName() const {
  const OwnCollection* own = collection();
  return own ? "collection " + own->name() : std::string(LevelInPlay::kPacks);
}

void LevelControl::keepLevelInPlay() {
  const LevelMove* figure = LevelMove::Instance.get();
  // A solved board is not in play: its completion is in the save.
  if (!keepsLevelInPlay || !boardBuilt_ || !figure || !figure->RunCompleted) return;
  if (kept_.level == currentLevel && kept_.history == StepsHistory && kept_.redo == figure->redoSteps() &&
      kept_.restarted == figure->restartedHistory())
    return;
  LevelInPlay now{levelSetName(), currentLevel,        LevelInPlay::fingerprint(currentLeveldatabyline),
                  StepsHistory,   figure->redoSteps(), figure->restartedHistory()};
  // A board with nothing to take back is the level's start: a new start need not come back to it.
  if (now.empty())
    LevelInPlay::drop(engine::Application::persistentDataPath());
  else
    now.store(engine::Application::persistentDataPath());
  kept_ = std::move(now);
}

void LevelControl::forgetLevelInPlay() {
  if (!keepsLevelInPlay) return;
  LevelInPlay::drop(engine::Application::persistentDataPath());
  kept_ = LevelInPlay{};
  kept_.level = currentLevel;
}

void LevelControl::restoreLevelInPlay() {
  if (!resume) return;
  const LevelInPlay record = *std::exchange(resume, std::nullopt);
  LevelMove* figure = LevelMove::Instance.get();
  if (!figure) return;
  if (const std::string why = record.misfit(levelSetName(), currentLevel, currentLeveldatabyline); !why.empty()) {
    engine::Log::Error("The level in play is not taken back: " + why + "; the level starts afresh");
    return;
  }
  figure->Restore(record.history, record.redo, record.restarted);
  engine::Log::Info("Back in level " + std::to_string(currentLevel) + " as it was left: " + std::to_string(Steps) +
                    " steps, " + std::to_string(record.redo.size()) + " to redo");
}

}  // namespace quillon
