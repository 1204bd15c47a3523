/** @file Proofs of levels by the forward solver, on several threads, kept in the work folder's proof file. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "authoring/Selector.hpp"
#include "game/search/Solver.hpp"

namespace quillon::authoring {

/// What one proof found, and what it cost.
struct Proof {
  quillon::search::SolveResult::Status status = quillon::search::SolveResult::Status::BadLevel;
  int moves = 0;
  std::uint64_t expanded = 0, generated = 0;
  double seconds = 0;
  std::size_t peakBytes = 0;
  quillon::search::SolveMode provedBy = quillon::search::SolveMode::Forward;
};

/// Proves levels and keeps the proofs: one line per map in "<work>/proofs.txt", appended.
class ProofRunner {
 public:
  /// The word the proof file uses for a status ("solved", "unsolvable", "memory", "limit", "bad", "stopped").
  [[nodiscard]] static const char* statusName(quillon::search::SolveResult::Status s);
  /// One proof of the map `rows` within `bytes` of memory.
  [[nodiscard]] static Proof prove(const std::vector<std::string>& rows, std::size_t bytes,
                                   quillon::search::SolveMode mode = quillon::search::SolveMode::Forward);
  /**
   * A proof in a thread's `share` of memory; one that runs out is done again with the whole
   * budget a level must be provable in (8 GiB), one such proof at a time (under `big`).
   */
  [[nodiscard]] static Proof proveWithRetry(const std::vector<std::string>& rows, std::size_t share, std::mutex& big,
                                            quillon::search::SolveMode mode = quillon::search::SolveMode::Forward);
  /// The proofs of the file at `path`, by key; lines that do not read are skipped.
  [[nodiscard]] static std::map<std::string, Proof> readProofs(const std::string& path);
  /// The file's key of a canonical map: its spaces as '_' (keys are one word).
  [[nodiscard]] static std::string proofKey(std::string canonical);
  /**
   * Proves `todo` on `threads` threads, recording each proof in `proofs` and appending it to
   * the file at `path`; false (with one error line) when the file could not be written.
   */
  [[nodiscard]] static bool proveAll(const std::vector<const PoolEntry*>& todo, int threads, const std::string& path,
                                     std::map<std::string, Proof>& proofs);
};

}  // namespace quillon::authoring
