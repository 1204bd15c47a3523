/** @file The hint's answer and undos in slices: look-ups at once, the lost-position and forward searches a slice at a
 * time. */
#include "game/search/HintAsk.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace quillon::search {

namespace {

// The lost-position tables' search per state of a slice: a table position costs some 30 ns,
// a forward state some 2.5 µs.
constexpr std::size_t kTableStepsPerState = 128;

std::size_t spend(std::size_t& states, std::size_t used) {
  const std::size_t s = std::min(states, used);
  states -= s;
  return s;
}

HintAnswer stopped() {
  SolveResult r;
  r.status = SolveResult::Status::Stopped;
  r.message = "stopped before a proof";
  return Hint::answerOf(r);
}

// Whether what was kept about a position leaves the longer lost-position search worth making:
// nothing known yet, or only a search with a lower cap that did not settle it.
bool worthALongerProof(const std::optional<SharedLostProof::Known>& known) {
  return !known || (known->verdict == LostProof::Verdict::Unknown && known->searched < Hint::kLongProofStates);
}

bool knownLost(const std::optional<SharedLostProof::Known>& known) {
  return known && known->verdict == LostProof::Verdict::Lost;
}

}  // namespace

HintAsk::HintAsk(Hint hint, rules::Board now, std::vector<rules::Step> history, bool undos)
    : hint_(std::move(hint)), board_(std::move(now)), history_(std::move(history)), wantUndos_(undos) {}

HintAsk::HintAsk(std::shared_ptr<HintTableBuild> building, Hint hint, rules::Board now,
                 std::vector<rules::Step> history, bool undos)
    : HintAsk(std::move(hint), std::move(now), std::move(history), undos) {
  building_ = std::move(building);
}

std::optional<HintAnswer> HintAsk::startForward(const engine::StopToken& stop) {
  pauseTheBuild();  // the search reads the table (a question that may wait lets it go before)
  stage_ = lost_ ? Stage::FirstForward : Stage::Forward;
  SolveLimits limits;
  // The lost-position search may go on beside the forward one: its memory is kept apart.
  const std::size_t proofBytes = lost_ ? LostSearch::bytesFor(Hint::kLongProofStates) : 0;
  const std::size_t bytes = hint_.searchBytes();
  limits.maxBytes = bytes > proofBytes ? bytes - proofBytes : 0;
  limits.stop = stop;
  // The lost-position proof's tables are the room's tables of lost pushes: not built again.
  if (const HintTable* table = hint_.table()) search_ = table->forwardSearch(board_, limits, proof_.get());
  if (search_) return std::nullopt;
  auto built = Solver::prepare(board_, limits);
  if (auto* early = std::get_if<SolveResult>(&built)) return Hint::answerOf(*early);
  grid_ = std::make_unique<SearchGrid>(std::get<SearchGrid>(std::move(built)));
  const bool fits = proof_ && proof_->hasTables() && proof_->sameNumbering(*grid_);
  search_ =
      std::make_unique<ForwardSearch>(*grid_, limits, grid_->start(), nullptr, fits ? proof_->pushChecks() : nullptr);
  return std::nullopt;
}

std::optional<HintAnswer> HintAsk::proofSaid(LostProof::Verdict v) {
  switch (v) {
    case LostProof::Verdict::Lost:
      shared_->keep(*proof_, *state_, {v});
      return Hint::lostAnswer();
    case LostProof::Verdict::Solvable:
      // Solvable, but not by a shortest way: the forward search answers, with no more proofs.
      shared_->keep(*proof_, *state_, {v});
      lost_.reset();
      return std::nullopt;
    case LostProof::Verdict::Unknown:
      break;
  }
  if (!lost_->capped()) return stopped();
  shared_->keep(*proof_, *state_, {v, stage_ == Stage::LongProof ? Hint::kLongProofStates : Hint::kLostProofStates});
  if (stage_ == Stage::LongProof) lost_.reset();
  return std::nullopt;
}

std::optional<HintAnswer> HintAsk::work(std::size_t& states, const engine::StopToken& stop) {
  switch (stage_) {
    case Stage::Look: {
      if (auto a = hint_.lookup(board_)) return a;
      shared_ = hint_.lostProofFor(board_);
      stage_ = Stage::Tables;
      if (!shared_->active()) return startForward(stop);
      return std::nullopt;
    }
    case Stage::Tables: {
      const std::size_t steps = states >= SharedLostProof::kWhole / kTableStepsPerState ? SharedLostProof::kWhole
                                                                                        : states * kTableStepsPerState;
      proof_ = shared_->build(steps, stop);
      if (!proof_) {
        if (stop.stop_requested()) return stopped();
        states = 0;  // the slice went to the tables (or to waiting for another's piece)
        return std::nullopt;
      }
      state_ = proof_->stateOf(board_);
      if (!state_) {
        proof_.reset();
        return startForward(stop);
      }
      const auto known = shared_->find(*proof_, *state_);
      if (knownLost(known)) return Hint::lostAnswer();
      if (worthALongerProof(known)) {
        lost_.emplace(*proof_, *state_, Hint::kLostProofStates, Hint::kLongProofStates);
        stage_ = Stage::Proof;
        return std::nullopt;
      }
      return startForward(stop);
    }
    case Stage::Proof:
    case Stage::LongProof: {
      const std::size_t before = lost_->expanded();
      const auto v = lost_->advance(states, stop);
      spend(states, lost_->expanded() - before);
      if (!v) return std::nullopt;
      const bool first = stage_ == Stage::Proof;
      if (auto a = proofSaid(*v)) return a;
      if (first) return startForward(stop);
      stage_ = Stage::Forward;
      return std::nullopt;
    }
    case Stage::FirstForward:
    case Stage::Forward: {
      std::uint64_t room = states;
      const std::uint64_t before = search_->result().expanded;
      if (stage_ == Stage::FirstForward)
        room =
            std::min<std::uint64_t>(room, before < Hint::kForwardFirstStates ? Hint::kForwardFirstStates - before : 0);
      else if (await_ && before < Hint::kForwardFirstStates)
        room = std::min<std::uint64_t>(room, Hint::kForwardFirstStates - before);  // then it may wait for the build
      const bool over = search_->runSlice(room);
      spend(states, static_cast<std::size_t>(search_->result().expanded - before));
      if (over) {
        const SolveResult& r = search_->result();
        if (state_ && (r.status == SolveResult::Status::Solved || r.status == SolveResult::Status::Unsolvable))
          shared_->keep(
              *proof_, *state_,
              {r.status == SolveResult::Status::Solved ? LostProof::Verdict::Solvable : LostProof::Verdict::Lost});
        return Hint::answerOf(r);
      }
      if (stage_ == Stage::FirstForward && search_->result().expanded >= Hint::kForwardFirstStates) {
        // The warning may have settled the position meanwhile.
        const auto known = shared_->find(*proof_, *state_);
        if (knownLost(known)) return Hint::lostAnswer();
        stage_ = Stage::Forward;
        if (worthALongerProof(known)) {
          stage_ = Stage::LongProof;
          lost_->allow(Hint::kLongProofStates);
        }
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void HintAsk::settle(const HintAnswer& a) {
  search_.reset();
  grid_.reset();
  lost_.reset();
  proof_.reset();
  state_.reset();
  stage_ = Stage::Look;
  if (undone_ == 0) {
    answer_ = a;
    if (!wantUndos_ || a.verdict != HintAnswer::Verdict::Unsolvable) {
      done_ = true;
      return;
    }
  } else if (a.verdict == HintAnswer::Verdict::Solvable) {
    undos_ = static_cast<int>(undone_);
    done_ = true;
    return;
  }
  if (a.verdict == HintAnswer::Verdict::Unknown || undone_ == history_.size()) {
    done_ = true;  // no solvable position known before this one
    return;
  }
  board_.undo(history_[history_.size() - 1 - undone_]);
  ++undone_;
}

void HintAsk::startAgainFromTheLookUp() {
  // The verdicts kept on the way (shared_) spare the proofs a second time.
  search_.reset();
  grid_.reset();
  lost_.reset();
  stage_ = Stage::Look;
}

void HintAsk::pauseTheBuild() {
  if (building_ && !done_ && !pause_ && !racing_) {
    // Taken here, not at construction, so that the wait for the positions being expanded
    // falls on the thread that answers.
    pause_.emplace(building_);
    hint_.useTable(building_->table());
  }
}

bool HintAsk::answerAtOnce() {
  pauseTheBuild();
  while (!done_ && stage_ == Stage::Look) {
    const auto a = hint_.lookup(board_);
    if (!a) break;
    settle(*a);
  }
  // Not answered: the search goes on another thread, which takes the pause again; the build
  // must not wait for that thread to start.
  pause_.reset();
  return done_;
}

bool HintAsk::advance(std::size_t states, engine::StopToken stop) {
  pauseTheBuild();
  const std::size_t eighth = hint_.budget() / 8;
  if (race_ && pause_ && !building_->done() && pastFirstForward() &&
      building_->table()->bytes() + eighth <= hint_.budget()) {
    search_->limitBytes(eighth);
    pause_.reset();
    racing_ = true;
  } else if (racing_ && !building_->done() && building_->table()->bytes() + eighth > hint_.budget()) {
    pause_.emplace(building_);  // the build has grown into the search's share
    racing_ = false;
    race_ = false;
  }
  if (racing_) states = std::min(states, kRaceSlice);
  while (!done_) {
    if (await_ && building_) {
      // A question that may wait holds the build only while it reads the table: the
      // lost-position tables and proof read none of it, and the build goes on meanwhile. A
      // build that ends meanwhile answers: the question starts again from the look-up.
      if (building_->done()) {
        await_ = false;
        if (stage_ != Stage::Look) startAgainFromTheLookUp();
        pauseTheBuild();
      } else if (stage_ == Stage::Tables || stage_ == Stage::Proof || stage_ == Stage::LongProof) {
        pause_.reset();
      } else {
        pauseTheBuild();
      }
    }
    if (await_ && pause_ && pastFirstForward()) {
      await_ = false;
      if (!building_->done()) {
        pause_.reset();
        building_->awaitGrowth(hint_.budget() / 4, stop);
        pause_.emplace(building_);
        startAgainFromTheLookUp();
      }
    }
    if (auto a = work(states, stop)) {
      settle(*a);
      continue;
    }
    if (states == 0) return false;
  }
  pause_.reset();
  racing_ = false;
  return true;
}

}  // namespace quillon::search
