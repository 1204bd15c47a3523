/** @file The hint of the level controller: the level's table built beside the frames, answers by look-up or by a
 * forward proof, shown on the display. */
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/ThreadTeam.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/core/LevelText.hpp"
#include "game/search/AutoSolve.hpp"
#include "game/search/HintAsk.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/HintTableBuild.hpp"
#include "settings/Settings.hpp"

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

// A table's build as a task's work: a slice (or, on a thread, the whole) each call.
auto buildWork(std::shared_ptr<search::HintTableBuild> build) {
  return [build = std::move(build)](engine::StopToken stop,
                                    std::size_t positions) -> std::optional<std::shared_ptr<const search::HintTable>> {
    if (!build->advance(positions, std::move(stop))) return std::nullopt;
    return build->table();
  };
}

// Called on the frames' thread: a browser makes a thread's worker on the page's thread, and a
// build that started its own helpers would wait for it.
void offerTeamIfAsked(search::HintTableBuild* build) {
  if (build && build->wantsTeam()) build->offerTeam(engine::ThreadTeam::shared(search::HintTableBuild::teamSize()));
}

// The start board of `level` in a pack's text, read quietly: nothing for a missing text or a
// level with anything wrong, which its scene says when the player opens it.
std::optional<rules::Board> quietBoard(const std::optional<std::string>& pack, std::int32_t level) {
  if (!pack) return std::nullopt;
  const rules::LevelBlock block = rules::readLevelBlock(rules::splitLines(*pack), level);
  if (!block.found || !block.warnings.empty() || block.rows.empty()) return std::nullopt;
  return rules::Board::parse(block.rows);
}

// The table of the level the menu chose, built while the level scene loads.
struct EarlyTable {
  rules::Board board;
  std::shared_ptr<search::HintTableBuild> build;
  engine::SlicedTask<std::shared_ptr<const search::HintTable>> task;
};
std::unique_ptr<EarlyTable>& earlyTable() {
  static std::unique_ptr<EarlyTable> early;
  return early;
}

}  // namespace

void LevelControl::startTableEarly(std::int32_t level) {
  auto& early = earlyTable();
  early.reset();
  // Without threads its slices would need the menu's frames, which the scene's load takes.
  if (!decltype(early->task)::kThreads) return;
  const std::string pack = rules::packName(level);
  if (pack.empty()) return;
  const std::optional<rules::Board> board = quietBoard(engine::Resources::TryLoadText(pack), level);
  if (!board) return;
  early = std::make_unique<EarlyTable>();
  early->board = *board;
  early->build = std::make_shared<search::HintTableBuild>(early->board, search::Hint::kDefaultBytes,
                                                          search::HintTableBuild::teamSize());
  early->task.start(buildWork(early->build), search::HintTableBuild::kFrameSlice);
}

void LevelControl::pollTableEarly() {
  if (const auto& early = earlyTable()) offerTeamIfAsked(early->build.get());
}

void LevelControl::makeTeamAhead() {
  if (const int members = search::HintTableBuild::teamSize(); members > 1) (void)engine::ThreadTeam::shared(members);
}

void LevelControl::startHintTable() {
  hint_.useTable(nullptr);
  hintAsk_.cancel();  // first: a question asked during the build holds it paused
  asking_.reset();
  tableBuild_.cancel();
  building_.reset();
  hintWaits_ = false;
  bestProof_.cancel();
  levelStart_.reset();
  hintAnswer.reset();
  hintUndos.reset();
  if (auto* label = HintText.get()) label->text.clear();
  if (engine::GameObject* arrow = HintArrow.get()) arrow->SetActive(false);
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure) {
    forgetNextTable();
    return;
  }
  levelStart_ = figure->board();
  tableLevel_ = currentLevel;
  // A built-in level's stored solution is proved shortest (the packs are checked so): the
  // positions it passes through are answered before the table is there, without a search.
  hint_.useSolution(figure->board(), levelSource().offersAutoSolve() ? CurrentLevelSolution : std::string{});
  // The level the last one built ahead (the player went on to the next): its table is there.
  std::shared_ptr<const search::HintTable> ahead = nextBoard_ == figure->board() ? nextTable_ : nullptr;
  forgetNextTable();
  std::unique_ptr<EarlyTable> early = std::move(earlyTable());
  if (ahead) {
    takeTable(std::move(ahead));
    return;
  }
  // The level the menu chose: its build began while the scene loaded.
  if (early && early->board == figure->board()) {
    engine::Log::Info("Hint table: the build begun when the level was chosen goes on");
    building_ = early->build;
    tableBuild_.adopt(early->task);
    tableBuild_.setFill(decltype(tableBuild_)::Fill::Frame);
    // Finished meanwhile, it is there from the board's first frame.
    if (auto table = tableBuild_.poll()) takeTable(std::move(*table));
    return;
  }
  early.reset();
  // On a thread the build runs in one piece, its wide layers on a team (the player may ask
  // any moment); without threads a frame gives it one slice.
  auto build = std::make_shared<search::HintTableBuild>(figure->board(), search::Hint::kDefaultBytes,
                                                        search::HintTableBuild::teamSize());
  building_ = build;
  tableBuild_.start(buildWork(build), search::HintTableBuild::kFrameSlice, decltype(tableBuild_)::Fill::Frame);
}

bool LevelControl::RequestHint() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure || !boardBuilt_ || inputLocked()) return false;
  hintAskedOn_ = StepsHistory;
  hintAnswer.reset();
  hintUndos.reset();
  if (auto* label = HintText.get()) label->text = Settings::getWording(WordingKey::HintWaiting);
  hintWaits_ = false;
  askHint();
  return true;
}

void LevelControl::askHint() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (!figure) return;
  std::vector<rules::Step> history;
  for (char letter : StepsHistory)
    if (const auto step = rules::stepFromHistoryLetter(letter)) history.push_back(*step);
  // On a thread the answer comes in one piece; without threads a frame gives its forward
  // proof (and the undos back) one slice.
  // During the table's build the question pauses it and reads the layers finished so far;
  // its search gets what the build leaves of the budget.
  const bool partial = tableBuild_.running() && building_;
  auto ask = partial ? std::make_shared<search::HintAsk>(building_, hint_, figure->board(), std::move(history), true)
                     : std::make_shared<search::HintAsk>(hint_, figure->board(), std::move(history), true);
  // A long search does not hold the build back: on the cramped levels the rest of the build
  // is often far shorter, and its table then answers. Between frames the two take turns (see
  // pollHint); on threads the build is fast enough that the question waits for it.
  if (partial && decltype(hintAsk_)::kThreads) {
    ask->waitForTheBuild();
  } else if (partial) {
    ask->raceTheBuild();
  }
  // An answer a look-up gives is shown in this frame; a thread's would come in the next.
  if (ask->answerAtOnce()) {
    hintAsk_.cancel();
    asking_.reset();
    takeHint({ask->answer(), ask->undos(), partial});
    return;
  }
  asking_ = decltype(hintAsk_)::kThreads ? nullptr : ask;
  hintAsk_.start(
      [ask, partial](engine::StopToken stop, std::size_t states) -> std::optional<HintResult> {
        if (!ask->advance(states, std::move(stop))) return std::nullopt;
        return HintResult{ask->answer(), ask->undos(), partial};
      },
      search::HintAsk::kFrameSlice, decltype(hintAsk_)::Fill::Frame);
}

void LevelControl::pollHint() {
  // A question racing the build takes a slice a frame: the build, which more often answers
  // first on the levels where a question races it, fills the rest.
  if (asking_ && asking_->racing()) hintAsk_.setFill(decltype(hintAsk_)::Fill::Slice);
  // The answer the player waits for first: where a frame has room for more than a slice, it
  // takes the room before the table's build (which its question holds paused meanwhile).
  if (auto result = hintAsk_.poll()) {
    // An answer for a position the player has left is of no use.
    if (hintAskedOn_ == StepsHistory) takeHint(std::move(*result));
  }
  offerTeamIfAsked(building_.get());
  if (auto table = tableBuild_.poll()) takeTable(std::move(*table));
  if (auto next = nextBuild_.poll()) {
    // Kept only whole: one that gave up within its smaller budget is built again, with the
    // whole budget, if the player goes on to that level.
    if ((*next)->ready()) {
      nextTable_ = std::move(*next);
      engine::Log::Info("Hint table of the next level, built ahead: " + nextTable_->message());
    } else {
      forgetNextTable();
    }
  }
  if (auto proof = bestProof_.poll()) keepProof(proofLevel_, proof->moves, proof->message);
}

void LevelControl::takeTable(std::shared_ptr<const search::HintTable> table) {
  engine::Log::Info("Hint table: " + table->message());
  proveBest(*table);
  hint_.useTable(std::move(table));
  BoardChanged();  // the deadlock warning is exact from now on
  if (hintWaits_) {
    hintWaits_ = false;
    // Still on the position it was asked on (a step since then dropped the question).
    if (hintAskedOn_ == StepsHistory) askHint();
  } else if (hintAsk_.running() && hint_.table()->ready() && hintAskedOn_ == StepsHistory) {
    askHint();  // a question still searching beside the build: the table answers it at once
  }
  buildNextTable();
}

void LevelControl::buildNextTable() {
  // Between frames the build would take the frames' time while the player plays; on a
  // thread it takes a core that is idle meanwhile.
  if (!decltype(nextBuild_)::kThreads) return;
  const search::HintTable* current = hint_.table();
  // Only beside a whole table: every question of this level is then a look-up, so the
  // memory its searches would have had holds the next level's table instead.
  if (!current || !current->ready()) return;
  const std::size_t spare = search::Hint::kDefaultBytes / 8;
  if (current->bytes() + spare + kNextTableMinBytes > search::Hint::kDefaultBytes) return;
  // (A table whose level was left for a board with none, such as an empty one, builds nothing.)
  if (tableLevel_ != currentLevel) return;
  const std::int32_t next = levelSource().levelAfter(currentLevel);
  if (next == currentLevel) return;
  const std::optional<rules::Board> found = quietBoard(levelSource().packText(next), next);
  if (!found) return;
  const rules::Board& board = *found;
  const std::size_t bytes = search::Hint::kDefaultBytes - current->bytes() - spare;
  hint_.setBudget(current->bytes() + spare);
  nextBoard_ = board;
  auto build = std::make_shared<search::HintTableBuild>(board, bytes);
  nextBuild_.start(buildWork(build), search::HintTableBuild::kFrameSlice);
}

void LevelControl::forgetNextTable() {
  nextBuild_.cancel();
  nextBoard_.reset();
  nextTable_.reset();
  hint_.setBudget(search::Hint::kDefaultBytes);
}

void LevelControl::takeHint(HintResult result) {
  if (result.partial && result.answer.verdict == search::HintAnswer::Verdict::Unknown) {
    // Beside a build near its budget the search had too little memory: the finished table
    // answers instead, at once if it is already there.
    hintWaits_ = tableBuild_.running();
    if (!hintWaits_) askHint();
    return;
  }
  hintAnswer = std::move(result.answer);
  hintUndos = result.undos;
  showHint();
}

void LevelControl::proveBest(const search::HintTable& table) {
  OwnCollection* own = collection();
  if (!own || !levelStart_ || own->proof(currentLevel) != OwnCollection::Proof::NotYet) return;
  if (table.status() == search::HintTable::Status::Cancelled) return;
  // A start already solved still needs its boxes moved off and back, which the table's
  // distance of 0 does not count; the solver counts it as the game does.
  if (table.ready() && !levelStart_->solved()) {
    const auto entry = table.lookup(*levelStart_);
    keepProof(currentLevel, entry ? std::optional<std::int32_t>(entry->movesLeft) : std::nullopt,
              entry ? "the hint table" : "the hint table: the level cannot be solved");
    return;
  }
  proofLevel_ = currentLevel;
  // On a thread the proof runs in one piece; without threads a frame gives it one slice. Its
  // searches are made in the first call, which brings the stop token they look at.
  auto proof = std::make_shared<std::optional<search::AutoSolve>>();
  bestProof_.start(
      [proof, start = *levelStart_](engine::StopToken stop, std::size_t states) -> std::optional<ProofResult> {
        if (!*proof) {
          search::SolveLimits limits;
          limits.mode = search::SolveMode::Auto;
          limits.maxBytes = kProofBytes;
          limits.maxExpanded = kProofStates;
          limits.stop = std::move(stop);
          proof->emplace(start, limits);
        }
        if (!(*proof)->advance(states)) return std::nullopt;
        const search::SolveResult& r = (*proof)->result();
        ProofResult out;
        if (r.status == search::SolveResult::Status::Solved) out.moves = r.moves;
        out.message = "the solver: " + r.message;
        return out;
      },
      search::HintAsk::kFrameSlice);
}

void LevelControl::keepProof(std::int32_t level, std::optional<std::int32_t> moves, const std::string& how) {
  OwnCollection* own = collection();
  if (!own || own != sourceFor_) return;  // the collection was closed meanwhile
  own->recordProof(level, moves);
  engine::Log::Info("Best of " + levelSource().levelFileName(level) + ": " +
                    (moves ? std::to_string(*moves) + " moves, proved by " + how
                           : "no proof (" + how + "); the player's own best stands in"));
  // Only the collection's own record: the 750 levels' save file has nothing new.
  own->save(engine::Application::persistentDataPath());
}

void LevelControl::showHint() {
  const LevelMove* figure = LevelMove::Instance.get();
  if (engine::GameObject* arrow = HintArrow.get()) {
    const bool show = figure && hintAnswer && hintAnswer->next;
    arrow->SetActive(show);
    if (show) {
      // A flat arrow from the figure's cell towards the next move, over the boxes so a push
      // shows too; the scene builds it along its +z, which the figure's facing turns the way.
      const rules::Direction d = hintAnswer->next->direction;
      const rules::Cell at = figure->board().player();
      arrow->transform().setPosition(cellPosition(at.row, at.column) + sceneStep(d) * 0.5f + engine::Vec3{0, 1.3f, 0});
      arrow->transform().setEulerAngles({0, facingAngle(d), 0});
    }
  }
  auto* label = HintText.get();
  if (!label || !hintAnswer) return;
  using Verdict = search::HintAnswer::Verdict;
  switch (hintAnswer->verdict) {
    case Verdict::Solvable:
      label->text = hintAnswer->next ? std::string(arrowFor(hintAnswer->next->direction)) + "  " +
                                           Settings::getWording(WordingKey::MovesLeft, hintAnswer->movesLeft)
                                     : Settings::getWording(WordingKey::BoardSolved);
      break;
    case Verdict::Unsolvable:
      label->text = hintUndos ? Settings::getWording(WordingKey::UndoToSolve, *hintUndos)
                              : Settings::getWording(WordingKey::CannotBeSolved);
      break;
    case Verdict::Unknown:
      label->text = Settings::getWording(WordingKey::NoHintNow);
      break;
  }
}

}  // namespace quillon
