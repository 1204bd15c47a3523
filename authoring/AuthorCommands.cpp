/** @file The commands of quillon-author (generate, select, verify, table, report, ...), one function each, and their
 * table. */
#include "authoring/AuthorCommands.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "authoring/AuthorOptions.hpp"
#include "authoring/Generator.hpp"
#include "authoring/LevelMetrics.hpp"
#include "authoring/PackPlan.hpp"
#include "authoring/PackWriter.hpp"
#include "authoring/ProofRunner.hpp"
#include "authoring/RoomRefiner.hpp"
#include "authoring/Selector.hpp"
#include "authoring/ThreadPool.hpp"
#include "authoring/WorkFiles.hpp"
#include "game/core/LevelText.hpp"
#include "game/search/BackwardSearch.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/Solver.hpp"

using namespace quillon::authoring;
namespace search = quillon::search;

namespace {

using Options = AuthorOptions;
int generate(const Options& o) {
  const PackPlan* found = findPackPlan(o.pack);
  if (!found) {
    std::cerr << "error: unknown pack '" << o.pack << "' (Entrance, Easy, Medium, Hard or Extreme)\n";
    return 2;
  }
  PackPlan plan = *found;
  if (!o.shape.empty()) {
    RoomShape& s = plan.shape;
    int open = 0;
    if (std::sscanf(o.shape.c_str(), "%d,%d,%d,%d,%d,%d,%d", &s.minBlocksWide, &s.maxBlocksWide, &s.minBlocksHigh,
                    &s.maxBlocksHigh, &s.minFloor, &s.maxFloor, &open) != 7) {
      std::cerr << "error: --shape wants seven numbers: wmin,wmax,hmin,hmax,floormin,floormax,open\n";
      return 2;
    }
    s.allowOpenAreas = open != 0;
  }
  if (o.climb >= 0) plan.climbSteps = o.climb;
  if (!o.boxes.empty()) {
    int lo = 0, hi = 0;
    if (std::sscanf(o.boxes.c_str(), "%d-%d", &lo, &hi) != 2 || lo < 1 || hi < lo || hi > 20) {
      std::cerr << "error: --boxes wants a range such as 7-9\n";
      return 2;
    }
    plan.minBoxes = lo;
    plan.maxBoxes = hi;
  }
  if (o.budgetMiB > 0) plan.stateBudget = static_cast<std::size_t>(o.budgetMiB) << 20;
  std::error_code ec;
  std::filesystem::create_directories(o.work, ec);
  // A tag keeps a second run of the same pack (other seed or settings) in a file of its own.
  WorkFiles file(o.work + "/" + plan.name + (o.tag.empty() ? "" : "-" + o.tag) + ".rooms");
  std::set<int> done;
  std::vector<Candidate> existing;
  file.read(done, existing);
  std::vector<int> todo;
  for (int r = std::max(0, o.first); r < o.rooms; ++r)
    if (!done.count(r)) todo.push_back(r);
  std::cerr << plan.name << ": " << done.size() << " rooms done before, " << todo.size() << " to go on " << o.threads
            << " threads\n";

  std::size_t finished = 0, candidates = existing.size();
  int deepest = 0;
  bool failed = false;
  const auto start = std::chrono::steady_clock::now();
  auto lastReport = start;
  // Each room is written as soon as it is made, so a stopped run keeps what it did.
  std::vector<RoomResult> rooms(todo.size());
  const auto failures = ThreadPool(o.threads).forEach(
      todo.size(), [&](std::size_t i) { rooms[i] = Generator::makeRoom(plan, o.seed, todo[i]); },
      [&](std::size_t i) {
        const RoomResult r = std::exchange(rooms[i], {});  // written rooms need no memory
        std::string error;
        if (!file.append(r, error)) {
          std::cerr << "error: " << error << "\n";
          failed = true;
          return false;
        }
        ++finished;
        candidates += r.candidates.size();
        deepest = std::max(deepest, r.maxDepth);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > std::chrono::seconds(5) || finished == todo.size()) {
          lastReport = now;
          const double secs = std::chrono::duration<double>(now - start).count();
          std::fprintf(stderr, "%s: %zu/%zu rooms, %zu candidates, deepest start %d moves, %.0f s\n", plan.name.c_str(),
                       finished, todo.size(), candidates, deepest, secs);
        }
        return true;
      });
  for (const auto& f : failures) std::cerr << "error: room " << todo[f.job] << ": " << f.message << "\n";
  failed = failed || !failures.empty();
  return failed ? 1 : 0;
}

// [SECTION] select

std::vector<PoolEntry> loadPool(const std::string& work, const std::string& pack) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(work, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == pack + ".rooms" ||
        (name.rfind(pack + "-", 0) == 0 && name.size() > 6 && name.compare(name.size() - 6, 6, ".rooms") == 0))
      files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<PoolEntry> pool;
  for (std::size_t f = 0; f < files.size(); ++f) {
    std::set<int> done;
    std::vector<Candidate> cands;
    WorkFiles(files[f]).read(done, cands);
    for (auto& c : cands) {
      PoolEntry e;
      e.roomKey = static_cast<long long>(f) * 1000000 + c.room;
      e.canonical = canonicalMap(c.rows);
      e.level = std::move(c);
      pool.push_back(std::move(e));
    }
  }
  mergeRepeatedRooms(pool);
  return pool;
}

bool writeFile(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

int select(const Options& o) {
  if (o.out.empty()) {
    std::cerr << "error: select needs --out DIR\n";
    return 2;
  }
  std::vector<std::vector<PoolEntry>> pools;
  for (const auto& plan : packPlans()) {
    pools.push_back(loadPool(o.work, plan.name));
    std::cerr << plan.name << ": " << pools.back().size() << " candidates\n";
  }
  const std::string proofPath = o.work + "/proofs.txt";
  auto proofs = ProofRunner::readProofs(proofPath);
  std::set<std::string> rejected;
  for (int round = 1;; ++round) {
    std::set<std::string> usedMaps;
    std::vector<PackChoice> choices;
    std::vector<const PoolEntry*> todo;
    bool complete = true;
    for (std::size_t p = 0; p < pools.size(); ++p) {
      if (!o.pack.empty() && packPlans()[p].name != o.pack) {
        choices.emplace_back();
        continue;
      }
      choices.push_back(choosePack(packPlans()[p], pools[p], rejected, usedMaps, o.allowMissing));
      for (const auto& problem : choices.back().problems) {
        // With --allow-missing a published slot without a candidate takes the one with the
        // nearest count; the packs then miss that published count, and say so here.
        const bool slot = problem.find("no candidate with") != std::string::npos;
        std::cerr << (slot && o.allowMissing ? "warning: " : "error: ") << problem << "\n";
        if (!slot || !o.allowMissing) complete = false;
      }
      for (const auto* e : choices.back().slots)
        if (e && !proofs.count(ProofRunner::proofKey(e->canonical))) todo.push_back(e);
    }
    if (!complete) return 1;
    std::cerr << "round " << round << ": " << todo.size() << " levels to prove\n";
    if (!ProofRunner::proveAll(todo, o.threads, proofPath, proofs)) return 1;
    std::size_t bad = 0;
    for (const auto& choice : choices)
      for (const auto* e : choice.slots) {
        const Proof& p = proofs[ProofRunner::proofKey(e->canonical)];
        const auto m = LevelMetrics::measure(quillon::rules::Board::parse(e->level.rows), e->level.solution);
        if (p.status != search::SolveResult::Status::Solved || p.moves != e->level.moves || !m.solves ||
            m.moves != e->level.moves) {
          std::cerr << "rejected: a level of " << e->level.moves
                    << " moves (forward search: " << ProofRunner::statusName(p.status) << ", " << p.moves
                    << " moves; replay: " << (m.solves ? "solves" : m.problem) << ")\n";
          rejected.insert(e->canonical);
          ++bad;
        }
      }
    if (bad) continue;
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    for (std::size_t p = 0; p < choices.size(); ++p) {
      if (choices[p].slots.empty()) continue;  // not asked for (--pack)
      std::vector<const Candidate*> levels;
      for (const auto* e : choices[p].slots) levels.push_back(&e->level);
      const auto& plan = packPlans()[p];
      const std::string path = o.out + "/" + plan.name + ".txt";
      if (!writeFile(path, packText(plan.firstLevel, levels))) {
        std::cerr << "error: cannot write " << path << "\n";
        return 1;
      }
      std::cerr << "wrote " << path << "\n";
    }
    return 0;
  }
}

// [SECTION] reading packs back

struct PackLevel {
  int number = 0;
  quillon::rules::LevelBlock block;
};

bool readPacks(const std::string& dir, std::vector<PackLevel>& levels) {
  for (const auto& plan : packPlans()) {
    std::ifstream in(dir + "/" + plan.name + ".txt", std::ios::binary);
    if (!in) {
      std::cerr << "error: cannot read " << dir << "/" << plan.name << ".txt\n";
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto lines = quillon::rules::splitLines(text.str());
    for (int n = plan.firstLevel; n < plan.firstLevel + 150; ++n)
      levels.push_back({n, quillon::rules::readLevelBlock(lines, n)});
  }
  return true;
}

int table(const Options& o) {
  if (o.out.empty()) {
    std::cerr << "error: table needs --out FILE\n";
    return 2;
  }
  std::vector<PackLevel> levels;
  if (!readPacks(o.packs, levels)) return 1;
  std::string text =
      "/** @file The built-in best-move table, generated by quillon-author from the level packs. */\n"
      "#include \"progress/OriginalLevelBestMove2.hpp\"\n\n"
      "namespace quillon {\n\n"
      "// Generated: each value is the length of the level's stored solution, proved shortest in moves.\n"
      "const std::array<int, 750> kOriginalLevelBestMove2{\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i % 15 == 0) text += "    ";
    text += std::to_string(levels[i].block.bestMove) + ",";
    text += (i % 15 == 14) ? "\n" : " ";
  }
  text += "};\n\n}  // namespace quillon\n";
  if (!writeFile(o.out, text)) {
    std::cerr << "error: cannot write " << o.out << "\n";
    return 1;
  }
  std::cerr << "wrote " << o.out << "\n";
  return 0;
}

// [SECTION] verify and report

struct LevelFigures {
  int number = 0;
  int boxes = 0, rows = 0, columns = 0, floor = 0;
  LevelMetrics metrics;
  Proof proof;
  bool proved = false;
};

int countFloor(const quillon::rules::LevelBlock& block) {
  auto built = search::SearchGrid::build(block.board());
  if (auto* g = std::get_if<search::SearchGrid>(&built)) return g->size();
  return 0;
}

// Reads the packs and replays every level; with `proveAgain` the forward solver proves each
// one now, otherwise proofs come from the select stage's file.
bool figuresOf(const Options& o, bool proveAgain, std::vector<LevelFigures>& out) {
  std::vector<PackLevel> levels;
  if (!readPacks(o.packs, levels)) return false;
  const auto cached = ProofRunner::readProofs(o.work + "/proofs.txt");
  out.resize(levels.size());
  // The retry of a proof that ran out of memory takes the whole budget, one at a time.
  std::mutex big;
  std::size_t done = 0;
  const std::size_t perThread = o.budgetMiB > 0 ? static_cast<std::size_t>(o.budgetMiB) << 20
                                                : (std::size_t{12} << 30) / static_cast<std::size_t>(o.threads);
  const auto failures = ThreadPool(o.threads).forEach(
      levels.size(),
      [&](std::size_t i) {
        const auto& b = levels[i].block;
        LevelFigures f;
        f.number = levels[i].number;
        const auto board = b.board();
        f.boxes = board.boxCount();
        f.rows = b.dimensionZ;
        f.columns = b.dimensionX;
        f.floor = countFloor(b);
        f.metrics = LevelMetrics::measure(board, b.solution);
        if (proveAgain) {
          f.proof = ProofRunner::proveWithRetry(b.rows, perThread, big, o.mode);
          f.proved = true;
        } else if (auto it = cached.find(ProofRunner::proofKey(canonicalMap(b.rows))); it != cached.end()) {
          f.proof = it->second;
          f.proved = true;
        }
        out[i] = f;
      },
      [&](std::size_t) {
        if (proveAgain && (++done % 50 == 0 || done == levels.size()))
          std::fprintf(stderr, "verified %zu/%zu levels\n", done, levels.size());
        return true;
      });
  for (const auto& f : failures) std::cerr << "error: level " << levels[f.job].number << ": " << f.message << "\n";
  return failures.empty();
  return true;
}

int verify(const Options& o) {
  std::vector<LevelFigures> figures;
  if (!figuresOf(o, true, figures)) return 1;
  int bad = 0, withinGoal = 0, byBackward = 0;
  double slowest = 0;
  std::size_t peak = 0;
  std::string missed;
  for (const auto& f : figures) {
    slowest = std::max(slowest, f.proof.seconds);
    peak = std::max(peak, f.proof.peakBytes);
    byBackward += f.proof.provedBy == search::SolveMode::Backward;
    // The goal for a proof: one second and 512 MiB on one core (each proof runs on one thread).
    if (f.proof.seconds <= 1.0 && f.proof.peakBytes <= (std::size_t{512} << 20))
      ++withinGoal;
    else {
      char one[96];
      std::snprintf(one, sizeof one, "%s%d (%.1f s, %.0f MiB, %s)", missed.empty() ? "" : ", ", f.number,
                    f.proof.seconds, static_cast<double>(f.proof.peakBytes) / (1 << 20),
                    search::modeName(f.proof.provedBy));
      missed += one;
    }
    if (!f.metrics.solves || f.proof.status != search::SolveResult::Status::Solved ||
        f.proof.moves != f.metrics.moves) {
      std::fprintf(stderr, "level %d: stored %d moves (%s), forward search %s with %d moves\n", f.number,
                   f.metrics.moves, f.metrics.solves ? "solves" : f.metrics.problem.c_str(),
                   ProofRunner::statusName(f.proof.status), f.proof.moves);
      ++bad;
    }
  }
  std::printf(
      "%zu levels: %d faults; slowest proof %.1f s, largest %.0f MiB (%s mode: %d proved backward, %zu forward)\n",
      figures.size(), bad, slowest, static_cast<double>(peak) / (1 << 20), search::modeName(o.mode), byBackward,
      figures.size() - static_cast<std::size_t>(byBackward));
  std::printf("%d levels proved within 1 s and 512 MiB; over: %s\n", withinGoal,
              missed.empty() ? "none" : missed.c_str());
  return bad ? 1 : 0;
}

int report(const Options& o) {
  if (o.out.empty()) {
    std::cerr << "error: report needs --out FILE.md\n";
    return 2;
  }
  std::vector<LevelFigures> figures;
  if (!figuresOf(o, false, figures)) return 1;
  std::ostringstream md;
  md << "# Level report\n\n"
     << "Generated by `quillon-author report` from `assets/levels` and the proofs of the select stage; "
        "do not edit by hand. See docs/levels.md for how the levels are made.\n\n"
     << "Difficulty = box changes + pushes / 100 (box changes: pushes of another box than the one pushed "
        "just before, in the stored move-optimal solution).\n\n"
     << "![moves and difficulty per level](report.png)\n\n"
     << "| Pack | Boxes | Rows | Columns | Floor | Moves | Pushes | Pushes/moves | Box changes | Difficulty | "
        "Proof time (max) |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  std::ostringstream dat;
  dat << "# level moves pushes boxchanges difficulty boxes\n";
  for (const auto& plan : packPlans()) {
    std::map<int, int> boxes;
    int rMin = 99, rMax = 0, cMin = 99, cMax = 0, fMin = 999, fMax = 0, mMin = 1 << 20, mMax = 0, pMin = 1 << 20,
        pMax = 0, chMin = 1 << 20, chMax = 0;
    double moves = 0, pushes = 0, changes = 0, dMin = 1e9, dMax = 0, proofMax = 0;
    int unproved = 0, risesBroken = 0;
    double lastDifficulty = -1;
    for (const auto& f : figures) {
      if (f.number < plan.firstLevel || f.number >= plan.firstLevel + 150) continue;
      const auto& m = f.metrics;
      ++boxes[f.boxes];
      rMin = std::min(rMin, f.rows), rMax = std::max(rMax, f.rows);
      cMin = std::min(cMin, f.columns), cMax = std::max(cMax, f.columns);
      fMin = std::min(fMin, f.floor), fMax = std::max(fMax, f.floor);
      mMin = std::min(mMin, m.moves), mMax = std::max(mMax, m.moves);
      pMin = std::min(pMin, m.pushes), pMax = std::max(pMax, m.pushes);
      chMin = std::min(chMin, m.boxChanges), chMax = std::max(chMax, m.boxChanges);
      dMin = std::min(dMin, m.difficulty), dMax = std::max(dMax, m.difficulty);
      moves += m.moves;
      pushes += m.pushes;
      changes += m.boxChanges;
      if (f.proved && f.proof.status == search::SolveResult::Status::Solved)
        proofMax = std::max(proofMax, f.proof.seconds);
      else
        ++unproved;
      if (!plan.fixed.count(f.number)) {
        if (m.difficulty < lastDifficulty) ++risesBroken;
        lastDifficulty = m.difficulty;
      }
      dat << f.number << ' ' << m.moves << ' ' << m.pushes << ' ' << m.boxChanges << ' ' << m.difficulty << ' '
          << f.boxes << '\n';
    }
    std::string boxText;
    for (const auto& [b, n] : boxes)
      boxText += (boxText.empty() ? "" : ", ") + std::to_string(n) + "x" + std::to_string(b);
    char line[512];
    std::snprintf(
        line, sizeof line,
        "| %s | %s | %d-%d | %d-%d | %d-%d | %d-%d (mean %.1f) | %d-%d (mean %.1f) | %.2f | %d-%d (mean %.1f) | "
        "%.2f-%.2f | %.2f s%s |\n",
        plan.name.c_str(), boxText.c_str(), rMin, rMax, cMin, cMax, fMin, fMax, mMin, mMax, moves / 150, pMin, pMax,
        pushes / 150, pushes / std::max(1.0, moves), chMin, chMax, changes / 150, dMin, dMax, proofMax,
        unproved ? (", " + std::to_string(unproved) + " unproved").c_str() : "");
    md << line;
    if (risesBroken)
      md << "\n" << plan.name << ": difficulty falls " << risesBroken << " times outside the published slots.\n";
    dat << "\n\n";
  }
  std::string relaxed;
  for (const auto& f : figures)
    if (f.metrics.boxesPushed < f.metrics.boxes || f.metrics.boxChanges < f.metrics.boxes)
      relaxed += (relaxed.empty() ? "" : ", ") + std::to_string(f.number) + " (" +
                 std::to_string(f.metrics.boxesPushed) + "/" + std::to_string(f.metrics.boxes) + " boxes pushed, " +
                 std::to_string(f.metrics.boxChanges) + " changes)";
  md << "\nLevels that push fewer boxes than they hold or change boxes fewer times than they hold boxes "
        "(only published slots, whose counts are fixed): "
     << (relaxed.empty() ? "none" : relaxed) << ".\n";
  md << "\nEvery level's stored solution was replayed with the game's rules and its move count proved twice: "
        "by the backward search that generated it and by the forward A* solver of the select stage.\n";
  const std::string base = o.out.substr(0, o.out.size() - (o.out.size() > 3 && o.out.ends_with(".md") ? 3 : 0));
  if (!writeFile(o.out, md.str()) || !writeFile(base + ".dat", dat.str())) {
    std::cerr << "error: cannot write " << o.out << "\n";
    return 1;
  }
  std::string plot =
      "# Plot of the level report (gnuplot); written by quillon-author report.\n"
      "set terminal pngcairo size 1400,700\n"
      "set output '" +
      base +
      ".png'\n"
      "set multiplot layout 1,2\n"
      "set title 'Best move count per level'\nset xlabel 'level'\nset ylabel 'moves'\nset key left top\n"
      "plot for [i=0:4] '" +
      base +
      ".dat' index i using 1:2 with points pt 7 ps 0.5 title word('Entrance Easy Medium Hard Extreme', i+1)\n"
      "set title 'Difficulty (box changes + pushes/100) per level'\nset ylabel 'difficulty'\n"
      "plot for [i=0:4] '" +
      base +
      ".dat' index i using 1:5 with points pt 7 ps 0.5 title word('Entrance Easy Medium Hard Extreme', i+1)\n"
      "unset multiplot\n";
  if (!writeFile(base + ".gnuplot", plot)) {
    std::cerr << "error: cannot write " << base << ".gnuplot\n";
    return 1;
  }
  std::cerr << "wrote " << o.out << ", " << base << ".dat and " << base << ".gnuplot\n";
  return 0;
}

int solveCommand(const Options& o) {
  if (o.positional.size() != 1) {
    std::cerr << "error: solve needs one level number\n";
    return 2;
  }
  int n = 0;
  try {
    n = std::stoi(o.positional[0]);
  } catch (const std::exception&) {
    n = 0;
  }
  const std::string pack = quillon::rules::packName(n);
  if (pack.empty()) {
    std::cerr << "error: level numbers run from 1 to 750\n";
    return 2;
  }
  std::ifstream in(o.packs + "/" + pack + ".txt", std::ios::binary);
  if (!in) {
    std::cerr << "error: cannot read " << o.packs << "/" << pack << ".txt\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto block = quillon::rules::readLevelBlock(quillon::rules::splitLines(text.str()), n);
  const auto t0 = std::chrono::steady_clock::now();
  search::SolveLimits limits;
  if (o.budgetMiB > 0) limits.maxBytes = static_cast<std::size_t>(o.budgetMiB) << 20;
  limits.mode = o.mode;
  const auto r = search::Solver::solve(block.board(), limits);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("level %d: %s (%s search)\n%s\n%.2f s, %llu expanded, %llu generated (%.2f M/s), %.0f MiB\n", n,
              r.message.c_str(), search::modeName(r.provedBy), r.solution.c_str(), secs,
              static_cast<unsigned long long>(r.expanded), static_cast<unsigned long long>(r.generated),
              static_cast<double>(r.generated) / secs / 1e6, static_cast<double>(r.peakBytes) / (1 << 20));
  if (r.status != search::SolveResult::Status::Solved) return 1;
  if (block.bestMove != r.moves) {
    std::printf("the stored solution has %d moves\n", block.bestMove);
    return 1;
  }
  return 0;
}

// [SECTION] hand-given rooms

bool readMap(const std::string& path, std::vector<std::string>& rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "error: cannot read " << path << "\n";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('#') != std::string::npos) rows.push_back(line);
  }
  if (rows.empty()) {
    std::cerr << "error: " << path << " holds no map rows\n";
    return false;
  }
  return true;
}

// The commands below work on one room: given as map rows in a file (--map), or the room of a
// finished candidate of another run (--from TAG --room R, read from "<work>/<pack>-TAG.rooms").
// What they make goes into "<work>/<pack>-<tag>.rooms" as room `--room`.
struct RoomTask {
  PackPlan plan;
  WorkFiles out{""};
  std::vector<std::string> rows;
};

// 0 with the task ready, 3 when the output already holds the room (nothing to do), else the
// exit code of the error.
int openRoomTask(const Options& o, const char* command, RoomTask& task) {
  const PackPlan* plan = findPackPlan(o.pack);
  if (!plan || o.tag.empty() || (o.map.empty() == o.from.empty())) {
    std::cerr << "error: " << command << " needs --pack NAME, --tag T and either --map FILE or --from TAG --room R\n";
    return 2;
  }
  task.plan = *plan;
  if (o.budgetMiB > 0) task.plan.stateBudget = static_cast<std::size_t>(o.budgetMiB) << 20;
  task.out = WorkFiles(o.work + "/" + plan->name + "-" + o.tag + ".rooms");
  std::set<int> done;
  std::vector<Candidate> existing;
  task.out.read(done, existing);
  if (done.count(o.room)) {
    std::cerr << task.out.path() << " holds room " << o.room << " already\n";
    return 3;
  }
  if (!o.map.empty()) return readMap(o.map, task.rows) ? 0 : 1;
  const std::string path = o.work + "/" + plan->name + "-" + o.from + ".rooms";
  std::vector<Candidate> cands;
  done.clear();
  WorkFiles(path).read(done, cands);
  for (const auto& c : cands)
    if (c.room == o.room) {
      task.rows = c.rows;
      return 0;
    }
  std::cerr << "error: " << path << " holds no finished room " << o.room << "\n";
  return 1;
}

int finishRoomTask(const Options& o, const RoomTask& task, const RoomResult& result, const std::string& error) {
  if (!error.empty()) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.work, ec);
  std::string writeError;
  if (!task.out.append(result, writeError)) {
    std::cerr << "error: " << writeError << "\n";
    return 1;
  }
  std::printf("room %d: deepest start %d moves, %zu states, %zu candidates\n", o.room, result.maxDepth, result.states,
              result.candidates.size());
  return 0;
}

// The room goes through the same backward search and choice of starts as a generated one.
int roomCommand(const Options& o) {
  RoomTask task;
  if (const int rc = openRoomTask(o, "room", task)) return rc == 3 ? 0 : rc;
  std::string error;
  const auto result = Generator::fromMap(task.plan, task.rows, o.room, error);
  return finishRoomTask(o, task, result, error);
}

// One start of exactly --moves moves, the best of up to --samples starts of that layer: for a
// published count where the usual 32 samples find no start that pushes every box.
int startCommand(const Options& o) {
  RoomTask task;
  if (const int rc = openRoomTask(o, "start", task)) return rc == 3 ? 0 : rc;
  if (o.moves <= 0) {
    std::cerr << "error: start needs --moves N\n";
    return 2;
  }
  std::string error;
  const auto result = Generator::startAt(task.plan, task.rows, o.room, o.moves, o.samples, error);
  if (error.empty() && result.candidates.empty()) error = "no start of " + std::to_string(o.moves) + " moves";
  if (error.empty()) {
    const auto& c = result.candidates.front();
    std::printf("%d moves, %d pushes, %d box changes, %d of %d boxes pushed\n", c.moves, c.pushes, c.boxChanges,
                c.boxesPushed, c.boxes);
  }
  return finishRoomTask(o, task, result, error);
}

// Climbs a finished room further, one cell at a time (see RoomRefiner), on several chains at
// once, each with its own seed (seed, seed+1, ...); the first chain to reach the goal wins and
// its room goes through the same choice of starts as a generated one. A chain run alone with
// the winning seed repeats the winning climb exactly.
int refineCommand(const Options& o) {
  RoomTask task;
  if (const int rc = openRoomTask(o, "refine", task)) return rc == 3 ? 0 : rc;
  const std::vector<std::string>& rows = task.rows;
  RefineSettings settings;
  settings.goal = o.goal > 0 ? o.goal : task.plan.maxMoves;
  settings.steps = o.climb > 0 ? o.climb : 1000;
  if (o.budgetMiB > 0) settings.stateBudget = static_cast<std::size_t>(o.budgetMiB) << 20;
  task.plan.stateBudget = settings.stateBudget;
  if (!o.boxes.empty() && std::sscanf(o.boxes.c_str(), "%d-%d", &settings.minTargets, &settings.maxTargets) != 2) {
    std::cerr << "error: --boxes wants a range such as 7-8\n";
    return 2;
  }
  const int chains = o.chains > 0 ? o.chains : o.threads;

  std::mutex lock;
  std::atomic<bool> stop{false};
  std::vector<RefineResult> results(static_cast<std::size_t>(chains));
  const auto start = std::chrono::steady_clock::now();
  // Every chain runs at once: the first to reach the goal stops the others.
  const auto failures = ThreadPool(chains).forEach(results.size(), [&](std::size_t k) {
    const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(k);
    results[k] = refineRoom(rows, settings, seed, [&](int step, int depth) {
      std::lock_guard<std::mutex> guard(lock);
      std::fprintf(stderr, "seed %llu: step %d, deepest start %d moves, %.0f s\n",
                   static_cast<unsigned long long>(seed), step, depth,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      return !stop.load();
    });
    if (results[k].reached) stop = true;
  });
  for (const auto& f : failures) std::cerr << "error: chain " << f.job << ": " << f.message << "\n";
  if (!failures.empty()) return 1;
  int best = 0;
  for (int k = 0; k < chains; ++k) {
    const auto& r = results[static_cast<std::size_t>(k)];
    const auto& b = results[static_cast<std::size_t>(best)];
    // A chain that reached the goal wins over one that was stopped, then the deeper one.
    if (r.reached > b.reached || (r.reached == b.reached && r.depth > b.depth)) best = k;
  }
  const auto& won = results[static_cast<std::size_t>(best)];
  if (!won.error.empty()) {
    std::cerr << "error: " << won.error << "\n";
    return 1;
  }
  std::printf("seed %llu: deepest start %d moves after %d steps%s\n",
              static_cast<unsigned long long>(o.seed + static_cast<std::uint64_t>(best)), won.depth, won.steps,
              won.reached ? "" : " (goal not reached)");
  for (const auto& r : won.rows) std::printf("  %s\n", r.c_str());
  if (!won.reached) return 1;

  std::string error;
  const auto result = Generator::fromMap(task.plan, won.rows, o.room, error);
  return finishRoomTask(o, task, result, error);
}

}  // namespace

namespace quillon::authoring {

int AuthorCommands::run(const std::vector<std::string>& args) {
  if (args.empty()) {
    AuthorOptions::printUsage(std::cerr);
    return 2;
  }
  const std::string& command = args[0];
  Options o;
  std::string error;
  if (!AuthorOptions::parse({args.begin() + 1, args.end()}, o, error)) {
    std::cerr << "error: " << error << "\n";
    AuthorOptions::printUsage(std::cerr);
    return 2;
  }
  // The command table: each name and the stage it runs.
  using Command = int (*)(const Options&);
  static const std::pair<const char*, Command> kCommands[] = {
      {"generate", generate},    {"select", select},      {"table", table},
      {"verify", verify},        {"solve", solveCommand}, {"room", roomCommand},
      {"refine", refineCommand}, {"start", startCommand}, {"report", report},
  };
  for (const auto& [name, fn] : kCommands)
    if (command == name) return fn(o);
  std::cerr << "error: unknown command '" << command << "'\n";
  AuthorOptions::printUsage(std::cerr);
  return 2;
}

}  // namespace quillon::authoring
