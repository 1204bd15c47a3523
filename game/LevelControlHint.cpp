/** @file The hint of the level controller: the level's table built beside the frames, answers by look-up or by a
 * forward proof, shown on the display. */
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/HintTableBuild.hpp"

namespace quillon {

namespace {

const char* arrowFor(rules::Direction d) {
  switch (d) {
    case rules::Direction::Up:
      return "\u2191";
    case rules::Direction::Down:
      return "\u2193";
    case rules::Direction::Left:
      return "\u2190";
    case rules::Direction::Right:
      return "\u2192";
  }
  return "";
}

}  // namespace

void LevelControl::startHintTable() {
  hint_.useTable(nullptr);
  hintAsk_.cancel();
  hintWaits_ = false;
  hintAnswer.reset();
  hintUndos.reset();
  if (auto* label = HintText.get()) label->text.clear();
  if (engine::GameObject* arrow = HintArrow.get()) arrow->SetActive(false);
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure) return;
  // On a thread the build runs in one piece; without threads a frame gives it one slice.
  auto build = std::make_shared<search::HintTableBuild>(figure->board(), search::Hint::kDefaultBytes);
  tableBuild_.start(
      [build](engine::StopToken stop,
              std::size_t positions) -> std::optional<std::shared_ptr<const search::HintTable>> {
        if (!build->advance(positions, std::move(stop))) return std::nullopt;
        return std::make_shared<const search::HintTable>(build->take());
      },
      search::HintTableBuild::kFrameSlice);
}

void LevelControl::RequestHint() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure || !boardBuilt_ || inputLocked()) return;
  hintAskedOn_ = StepsHistory;
  hintAnswer.reset();
  hintUndos.reset();
  if (auto* label = HintText.get()) label->text = "\u2026";
  // A hint asked while the table is built waits for it: then it is a look-up, where a forward
  // proof beside the build would take a second memory budget (and, without threads, frames).
  hintWaits_ = tableBuild_.running();
  if (!hintWaits_) askHint();
}

void LevelControl::askHint() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure) return;
  std::vector<rules::Step> history;
  for (char letter : StepsHistory)
    if (const auto step = rules::stepFromHistoryLetter(letter)) history.push_back(*step);
  hintAsk_.start([hint = hint_, now = figure->board(), history = std::move(history)](engine::StopToken) {
    HintResult result{hint.ask(now), std::nullopt};
    if (result.answer.verdict == search::HintAnswer::Verdict::Unsolvable)
      result.undos = hint.undosToSolvable(now, history);
    return result;
  });
}

void LevelControl::pollHint() {
  if (auto table = tableBuild_.poll()) {
    engine::Log::Info("Hint table: " + (*table)->message());
    hint_.useTable(std::move(*table));
    BoardChanged();  // the deadlock warning is exact from now on
    if (hintWaits_) {
      hintWaits_ = false;
      // Still on the position it was asked on (a step since then dropped the question).
      if (hintAskedOn_ == StepsHistory) askHint();
    }
  }
  if (auto result = hintAsk_.poll()) {
    // An answer for a position the player has left is of no use.
    if (hintAskedOn_ != StepsHistory) return;
    hintAnswer = std::move(result->answer);
    hintUndos = result->undos;
    showHint();
  }
}

void LevelControl::showHint() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (engine::GameObject* arrow = HintArrow.get()) {
    const bool show = figure && hintAnswer && hintAnswer->next;
    arrow->SetActive(show);
    if (show) {
      // A flat bar from the figure's cell towards the next move, over the boxes so a push shows too.
      const rules::Direction d = hintAnswer->next->direction;
      const rules::Cell at = figure->board().player();
      arrow->transform().setPosition(cellPosition(at.row, at.column) + sceneStep(d) * 0.5f + engine::Vec3{0, 1.3f, 0});
      arrow->transform().setEulerAngles({0, facingAngle(d), 0});
      arrow->transform().setLocalScale({0.4f, 0.12f, 1.8f});
    }
  }
  auto* label = HintText.get();
  if (!label || !hintAnswer) return;
  using Verdict = search::HintAnswer::Verdict;
  switch (hintAnswer->verdict) {
    case Verdict::Solvable:
      label->text = hintAnswer->next ? std::string(arrowFor(hintAnswer->next->direction)) + "  " +
                                           std::to_string(hintAnswer->movesLeft) + " moves left"
                                     : std::string("Solved");
      break;
    case Verdict::Unsolvable:
      label->text = hintUndos ? "Cannot be solved: undo " + std::to_string(*hintUndos) + "x" : "Cannot be solved";
      break;
    case Verdict::Unknown:
      label->text = "No hint right now";
      break;
  }
}

}  // namespace quillon
