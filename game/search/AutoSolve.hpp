/** @file The solver's auto mode as an object that runs in slices: its stages keep their searches between calls. */
#pragma once

#include <cstdint>
#include <memory>

#include "game/core/Board.hpp"
#include "game/search/BackwardLayers.hpp"
#include "game/search/ForwardSearch.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"

namespace quillon::search {

/// The stages of SolveMode::Auto (see Solver.hpp) a bounded number of states at a time, so
/// that a build without threads can prove an own level's best over frames. Solver::solve in
/// auto mode is this object run in one slice; every check of a stage falls on the same states
/// whatever the slices, so the answer is the one a single call gives.
class AutoSolve {
 public:
  /// A board that cannot be searched, or whose answer needs no search, is done at once; one
  /// the backward search cannot take (spare boxes, a solved start) gets the forward search.
  AutoSolve(const rules::Board& board, const SolveLimits& limits);

  /// Searches at most `states` more states (forward states expanded and backward positions
  /// alike); returns whether the proof is over, result() then holding it.
  bool advance(std::uint64_t states);
  [[nodiscard]] bool done() const noexcept { return stage_ == Stage::Done; }
  [[nodiscard]] const SolveResult& result() const noexcept { return result_; }

 private:
  enum class Stage { Plain, Probe, Grow, Try, Final, Done };
  // Runs the forward search of the stage; true when it ended (its answer is then taken).
  bool forward(std::uint64_t& states);
  // Runs the backward search `back` in chunks of `chunk` positions, the checks falling at the
  // end of each chunk; true when a chunk ended (or the search did).
  bool backward(BackwardLayers& back, std::uint64_t chunk, std::uint64_t& states, bool& over);
  void finish(SolveResult r);
  [[nodiscard]] std::uint64_t capped(std::uint64_t most) const noexcept;

  SolveLimits limits_;
  std::unique_ptr<SearchGrid> grid_;  // the searches keep a reference
  Stage stage_ = Stage::Done;
  std::shared_ptr<const Solver::PushChecks> checks_;  // the forward searches' tables, built once
  std::unique_ptr<ForwardSearch> forward_;
  std::unique_ptr<BackwardLayers> back_;
  std::uint64_t chunkLeft_ = 0;  // positions left in the backward search's current chunk
  std::uint64_t next_ = 0;       // the growing backward search's states at the next try
  int tries_ = 0;                // forward searches towards it so far
  std::size_t extraBytes_ = 0;   // held beside the forward search of the stage
  SolveResult result_;
};

}  // namespace quillon::search
