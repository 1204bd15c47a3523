/** @file Proving levels on several threads, and the proof file. */
#include "authoring/ProofRunner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "authoring/ThreadPool.hpp"
#include "game/core/Board.hpp"

namespace quillon::authoring {

namespace search = quillon::search;

// These words are written to the proof file, and readProofs compares against "solved" and
// "memory", so a changed word alters how stored lines read back.
const char* ProofRunner::statusName(search::SolveResult::Status s) {
  switch (s) {
    case search::SolveResult::Status::Solved:
      return "solved";
    case search::SolveResult::Status::Unsolvable:
      return "unsolvable";
    case search::SolveResult::Status::OutOfMemory:
      return "memory";
    case search::SolveResult::Status::NodeLimit:
      return "limit";
    case search::SolveResult::Status::BadLevel:
      return "bad";
    case search::SolveResult::Status::Stopped:
      return "stopped";
  }
  return "bad";
}

Proof ProofRunner::prove(const std::vector<std::string>& rows, std::size_t bytes, search::SolveMode mode) {
  // The clock starts before the map is parsed, so seconds covers parsing as well as solving.
  const auto t0 = std::chrono::steady_clock::now();
  search::SolveLimits limits;
  limits.maxBytes = bytes;
  limits.mode = mode;
  const auto r = search::Solver::solve(quillon::rules::Board::parse(rows), limits);
  Proof p;
  p.status = r.status;
  p.moves = r.moves;
  p.expanded = r.expanded;
  p.generated = r.generated;
  p.peakBytes = r.peakBytes;
  p.provedBy = r.provedBy;
  p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return p;
}

// A proof in a thread's share of memory; one that runs out is done again with the whole
// budget a level must be provable in (8 GiB), one such proof at a time.
Proof ProofRunner::proveWithRetry(const std::vector<std::string>& rows, std::size_t share, std::mutex& big,
                                  search::SolveMode mode) {
  Proof p = prove(rows, share, mode);
  if (p.status == search::SolveResult::Status::OutOfMemory) {
    // The lock is taken only for the retry, so other threads go on with their own shares while at
    // most one proof holds the large budget. The second result replaces the first, even if it runs
    // out again.
    std::lock_guard<std::mutex> alone(big);
    p = prove(rows, std::size_t{8} << 30, mode);
  }
  return p;
}

// Proofs already made, keyed by canonical map, in "<work>/proofs.txt" (one line each, appended).
std::map<std::string, Proof> ProofRunner::readProofs(const std::string& path) {
  std::map<std::string, Proof> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string key, status;
    Proof p;
    // A line must yield all seven fields to count. provedBy is not among them, so a proof read
    // back has the default Forward.
    if (!(f >> key >> status >> p.moves >> p.expanded >> p.generated >> p.seconds >> p.peakBytes)) continue;
    // Every word other than "solved" and "memory" becomes NodeLimit, so a stored "unsolvable" or
    // "bad" does not survive the round trip.
    p.status = status == "solved" ? search::SolveResult::Status::Solved : search::SolveResult::Status::NodeLimit;
    if (status == "memory") p.status = search::SolveResult::Status::OutOfMemory;
    // A later line for the same key replaces the earlier one, which is how an appended proof
    // supersedes an old one.
    out[key] = p;
  }
  return out;
}

// Canonical maps hold spaces; the proof file stores them with spaces as '_'.
std::string ProofRunner::proofKey(std::string canonical) {
  // Needed because readProofs splits its lines at white space; a space inside the key would shift
  // every field after it.
  std::replace(canonical.begin(), canonical.end(), ' ', '_');
  return canonical;
}

// Proves the given maps on `threads` threads, recording each in the proof file.
bool ProofRunner::proveAll(const std::vector<const PoolEntry*>& todo, int threads, const std::string& path,
                           std::map<std::string, Proof>& proofs) {
  std::mutex big;
  bool failed = false;
  std::size_t done = 0;
  // Splits 12 GiB evenly: four threads get 3 GiB each. Counts below one are treated as one, which
  // also avoids dividing by zero.
  const std::size_t perThread = (std::size_t{12} << 30) / static_cast<std::size_t>(threads < 1 ? 1 : threads);
  const auto start = std::chrono::steady_clock::now();
  auto report = start;
  std::vector<Proof> made(todo.size());
  // The first callback writes only its own slot of made, so it needs no lock. The second changes
  // proofs, done and report without one, so its calls must not overlap.
  const auto failures = ThreadPool(threads).forEach(
      todo.size(), [&](std::size_t i) { made[i] = proveWithRetry(todo[i]->level.rows, perThread, big); },
      [&](std::size_t i) {
        const Proof& p = made[i];
        const std::string key = proofKey(todo[i]->canonical);
        proofs[key] = p;
        // Opened for appending and closed again for each proof, so the lines already written
        // remain if the run ends early.
        std::ofstream out(path, std::ios::app);
        out << key << ' ' << statusName(p.status) << ' ' << p.moves << ' ' << p.expanded << ' ' << p.generated << ' '
            << p.seconds << ' ' << p.peakBytes << '\n';
        if (!out) failed = true;
        ++done;
        const auto now = std::chrono::steady_clock::now();
        if (now - report > std::chrono::seconds(5) || done == todo.size()) {
          report = now;
          std::fprintf(stderr, "proving: %zu/%zu levels, %.0f s\n", done, todo.size(),
                       std::chrono::duration<double>(now - start).count());
        }
        return true;
      });
  for (const auto& f : failures) std::cerr << "error: proving " << todo[f.job]->canonical << ": " << f.message << "\n";
  if (failed) std::cerr << "error: cannot write " << path << "\n";
  // A map found unsolvable or out of memory does not make this false; only a write failure or a
  // failed job does.
  return !failed && failures.empty();
}

}  // namespace quillon::authoring
