/** @file quillon-author: the level pipeline's command line (generate, select, verify, table, report). */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "authoring/Generator.hpp"
#include "authoring/LevelMetrics.hpp"
#include "authoring/PackPlan.hpp"
#include "authoring/PackWriter.hpp"
#include "authoring/Selector.hpp"
#include "authoring/Solver.hpp"
#include "authoring/WorkFiles.hpp"
#include "game/core/LevelText.hpp"

using namespace quillon::authoring;

namespace {

// Runs the stages from generated rooms to finished packs, each as a command that hands its result
// on through files. The generate command appends rooms to a work file, select pools those files,
// proves the levels it picks and writes the packs, and table turns packs into a C++ array. Worker
// threads take jobs from an atomic index and record results under a mutex. Rooms and proofs
// already on file are skipped, so a stopped run can go on. The exit code is 0 for done, 1 for
// failure and 2 for wrong usage.
struct Options {
  std::vector<std::string> positional;
  std::string pack;
  std::string work = "authoring/work";
  std::uint64_t seed = 20261223;
  int rooms = 1000;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string shape;
  // With -1 the plan keeps its own value. A budget of 0 does the same, but a climb of 0 counts as
  // given and replaces the plan's.
  long budgetMiB = -1;
  int climb = -1;
  std::string tag;
  std::string out;
  std::string packs = "assets/levels";
};

// Fills o from the words after the command and stops at the first error, so o may be partly filled
// when this returns false.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not take that word for an option. The next word is
    // used whatever it looks like: "--pack --seed" sets the pack to "--seed".
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    try {
      if (a == "--pack") { if (!value(o.pack)) return false; }
      else if (a == "--work") { if (!value(o.work)) return false; }
      else if (a == "--seed") { if (!value(v)) return false; o.seed = std::stoull(v); }
      else if (a == "--rooms") { if (!value(v)) return false; o.rooms = std::stoi(v); }
      else if (a == "--threads") { if (!value(v)) return false; o.threads = std::max(1, std::stoi(v)); }
      else if (a == "--shape") { if (!value(o.shape)) return false; }
      else if (a == "--out") { if (!value(o.out)) return false; }
      else if (a == "--packs") { if (!value(o.packs)) return false; }
      else if (a == "--tag") { if (!value(o.tag)) return false; }
      else if (a == "--climb") { if (!value(v)) return false; o.climb = std::stoi(v); }
      else if (a == "--budget-mib") { if (!value(v)) return false; o.budgetMiB = std::stol(v); }
      else if (a.rfind("--", 0) == 0) { error = "unknown option " + a; return false; }
      else o.positional.push_back(a);
    } catch (const std::exception&) {
      // The std::sto functions throw both for text without a number and for one out of range; v
      // still holds the word to show.
      error = "bad number for " + a + ": " + v;
      return false;
    }
  }
  return true;
}

// Makes the rooms numbered 0 to rooms - 1 that the work file lacks. With 1000 rooms done, a later
// run with --rooms 1200 makes just the 200 new ones.
int generate(const Options& o) {
  const PackPlan* found = findPackPlan(o.pack);
  if (!found) {
    std::cerr << "error: unknown pack '" << o.pack << "' (Entrance, Easy, Medium, Hard or Extreme)\n";
    return 2;
  }
  // A copy, so that the options below change this run and not the shared plan.
  PackPlan plan = *found;
  if (!o.shape.empty()) {
    RoomShape& s = plan.shape;
    int open = 0;
    // The numbers go straight into the copied shape. Fewer than seven matches ends the run, so a
    // half-filled shape is not used.
    if (std::sscanf(o.shape.c_str(), "%d,%d,%d,%d,%d,%d,%d", &s.minBlocksWide, &s.maxBlocksWide, &s.minBlocksHigh,
                    &s.maxBlocksHigh, &s.minFloor, &s.maxFloor, &open) != 7) {
      std::cerr << "error: --shape wants seven numbers: wmin,wmax,hmin,hmax,floormin,floormax,open\n";
      return 2;
    }
    s.allowOpenAreas = open != 0;
  }
  if (o.climb >= 0) plan.climbSteps = o.climb;
  // Shifting by 20 turns MiB into bytes: 512 becomes 536870912.
  if (o.budgetMiB > 0) plan.stateBudget = static_cast<std::size_t>(o.budgetMiB) << 20;
  std::error_code ec;
  // A failure here is not reported at once; it shows when the first room cannot be appended.
  std::filesystem::create_directories(o.work, ec);
  // A tag keeps a second run of the same pack (other seed or settings) in a file of its own.
  WorkFiles file(o.work + "/" + plan.name + (o.tag.empty() ? "" : "-" + o.tag) + ".rooms");
  std::set<int> done;
  std::vector<Candidate> existing;
  file.read(done, existing);
  std::vector<int> todo;
  for (int r = 0; r < o.rooms; ++r)
    if (!done.count(r)) todo.push_back(r);
  std::cerr << plan.name << ": " << done.size() << " rooms done before, " << todo.size() << " to go on " << o.threads
            << " threads\n";

  // Each worker takes its next index from this counter, so no room is made twice. Rooms reach the
  // file in the order they finish, not by number.
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::size_t finished = 0, candidates = existing.size();
  int deepest = 0;
  bool failed = false;
  const auto start = std::chrono::steady_clock::now();
  auto lastReport = start;
  std::vector<std::thread> workers;
  for (int t = 0; t < o.threads; ++t) {
    workers.emplace_back([&] {
      for (;;) {
        const std::size_t i = next++;
        if (i >= todo.size()) return;
        // The slow part runs outside the lock. The file, the counters and the progress line below
        // are touched only while holding it.
        const RoomResult r = Generator::makeRoom(plan, o.seed, todo[i]);
        std::lock_guard<std::mutex> guard(lock);
        // After a failed write the other workers finish the room they are on, drop it and stop.
        if (failed) return;
        std::string error;
        if (!file.append(r, error)) {
          std::cerr << "error: " << error << "\n";
          failed = true;
          return;
        }
        ++finished;
        candidates += r.candidates.size();
        deepest = std::max(deepest, r.maxDepth);
        const auto now = std::chrono::steady_clock::now();
        // At most one progress line in five seconds, plus one for the last room.
        if (now - lastReport > std::chrono::seconds(5) || finished == todo.size()) {
          lastReport = now;
          const double secs = std::chrono::duration<double>(now - start).count();
          std::fprintf(stderr, "%s: %zu/%zu rooms, %zu candidates, deepest start %d moves, %.0f s\n",
                       plan.name.c_str(), finished, todo.size(), candidates, deepest, secs);
        }
      }
    });
  }
  // The workers hold references to this function's locals, so they must end before it returns.
  // After the joins, failed can be read without the lock.
  for (auto& w : workers) w.join();
  return failed ? 1 : 0;
}

// [SECTION] proofs

struct Proof {
  SolveResult::Status status = SolveResult::Status::BadLevel;
  int moves = 0;
  std::uint64_t expanded = 0, generated = 0;
  double seconds = 0;
  std::size_t peakBytes = 0;
};

// These words go into the proof file. Only "solved" and "memory" are read back as themselves; the
// others return as NodeLimit, which select rejects just the same.
const char* statusName(SolveResult::Status s) {
  switch (s) {
    case SolveResult::Status::Solved: return "solved";
    case SolveResult::Status::Unsolvable: return "unsolvable";
    case SolveResult::Status::OutOfMemory: return "memory";
    case SolveResult::Status::NodeLimit: return "limit";
    case SolveResult::Status::BadLevel: return "bad";
  }
  return "bad";
}

// Solves the map within the given bytes, leaving the other limits at their defaults. The seconds
// are wall time and include parsing the rows.
Proof prove(const std::vector<std::string>& rows, std::size_t bytes) {
  const auto t0 = std::chrono::steady_clock::now();
  SolveLimits limits;
  limits.maxBytes = bytes;
  const auto r = Solver::solve(quillon::rules::Board::parse(rows), limits);
  Proof p;
  p.status = r.status;
  p.moves = r.moves;
  p.expanded = r.expanded;
  p.generated = r.generated;
  p.peakBytes = r.peakBytes;
  p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return p;
}

// Proofs already made, keyed by canonical map, in "<work>/proofs.txt" (one line each, appended).
std::map<std::string, Proof> readProofs(const std::string& path) {
  std::map<std::string, Proof> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string key, status;
    Proof p;
    // A line without all seven fields is skipped, so its map counts as unproved and is searched
    // again.
    if (!(f >> key >> status >> p.moves >> p.expanded >> p.generated >> p.seconds >> p.peakBytes)) continue;
    p.status = status == "solved" ? SolveResult::Status::Solved : SolveResult::Status::NodeLimit;
    if (status == "memory") p.status = SolveResult::Status::OutOfMemory;
    // If a map has several lines, the last one wins.
    out[key] = p;
  }
  return out;
}

// Canonical maps hold spaces; the proof file stores them with spaces as '_'.
std::string proofKey(std::string canonical) {
  // The proof file is split at spaces, so a key holding one would be read as two fields: "#@ $.#"
  // is stored as "#@_$.#".
  std::replace(canonical.begin(), canonical.end(), ' ', '_');
  return canonical;
}

// Proves the given maps on `threads` threads, recording each in the proof file.
bool proveAll(const std::vector<const PoolEntry*>& todo, int threads, const std::string& path,
              std::map<std::string, Proof>& proofs) {
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  bool failed = false;
  std::size_t done = 0;
  // The threads share 12 GiB, so eight get 1.5 GiB each. The division needs at least one thread,
  // which parseOptions sees to.
  const std::size_t perThread = (std::size_t{12} << 30) / static_cast<std::size_t>(threads);
  const auto start = std::chrono::steady_clock::now();
  auto report = start;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (;;) {
        const std::size_t i = next++;
        if (i >= todo.size()) return;
        Proof p = prove(todo[i]->level.rows, perThread);
        if (p.status == SolveResult::Status::OutOfMemory) {
          // Retry alone-sized: the budget the levels must be provable in.
          std::lock_guard<std::mutex> big(lock);
          // Holding the lock allows one big search at a time. Other threads go on searching but
          // wait here to record. The lock must be released before the next one, since std::mutex
          // cannot be locked twice by one thread.
          p = prove(todo[i]->level.rows, std::size_t{8} << 30);
        }
        std::lock_guard<std::mutex> guard(lock);
        const std::string key = proofKey(todo[i]->canonical);
        // Results other than solved are kept too, so a later round or run does not search the same
        // map again.
        proofs[key] = p;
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
      }
    });
  }
  for (auto& w : workers) w.join();
  if (failed) std::cerr << "error: cannot write " << path << "\n";
  return !failed;
}

// [SECTION] select

std::vector<PoolEntry> loadPool(const std::string& work, const std::string& pack) {
  std::vector<std::string> files;
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an empty loop and so an empty pool,
  // not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(work, ec)) {
    const std::string name = entry.path().filename().string();
    // For the pack Easy this takes "Easy.rooms" and tagged files such as "Easy-b.rooms". The
    // length test comes first because size() - 6 would wrap round on a shorter name.
    if (name == pack + ".rooms" || (name.rfind(pack + "-", 0) == 0 && name.size() > 6 &&
                                    name.compare(name.size() - 6, 6, ".rooms") == 0))
      files.push_back(entry.path().string());
  }
  // Directory order is unspecified. Sorting gives the same files the same index, and so the same
  // room keys and pool order, on every run.
  std::sort(files.begin(), files.end());
  std::vector<PoolEntry> pool;
  for (std::size_t f = 0; f < files.size(); ++f) {
    std::set<int> done;
    std::vector<Candidate> cands;
    WorkFiles(files[f]).read(done, cands);
    for (auto& c : cands) {
      PoolEntry e;
      // Tagged files repeat room numbers, so the file index goes in front: room 37 of file 2
      // becomes 2000037. Keys stay distinct while room numbers are below a million.
      e.roomKey = static_cast<long long>(f) * 1000000 + c.room;
      // Must come before the move below, which takes the rows out of c.
      e.canonical = canonicalMap(c.rows);
      e.level = std::move(c);
      pool.push_back(std::move(e));
    }
  }
  return pool;
}

// Writes beside the target and then renames, so a failed write leaves the old file as it was and
// no reader meets a half-written one.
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

// Works in rounds: choose levels for every pack, prove them, and choose again without those that
// failed. It ends when a round rejects nothing, or with an error when a pack cannot be filled or a
// proof not saved.
int select(const Options& o) {
  if (o.out.empty()) {
    std::cerr << "error: select needs --out DIR\n";
    return 2;
  }
  // The choices below point into these pools, so the pools must not change once the rounds begin.
  std::vector<std::vector<PoolEntry>> pools;
  for (const auto& plan : packPlans()) {
    pools.push_back(loadPool(o.work, plan.name));
    std::cerr << plan.name << ": " << pools.back().size() << " candidates\n";
  }
  const std::string proofPath = o.work + "/proofs.txt";
  auto proofs = readProofs(proofPath);
  // Kept over all rounds, while the set of used maps starts empty in each, because every pack is
  // chosen afresh.
  std::set<std::string> rejected;
  for (int round = 1;; ++round) {
    std::set<std::string> usedMaps;
    std::vector<PackChoice> choices;
    std::vector<const PoolEntry*> todo;
    bool complete = true;
    for (std::size_t p = 0; p < pools.size(); ++p) {
      choices.push_back(choosePack(packPlans()[p], pools[p], rejected, usedMaps));
      for (const auto& problem : choices.back().problems) {
        std::cerr << "error: " << problem << "\n";
        // The loop goes on, so the problems of all packs are shown before the run stops.
        complete = false;
      }
      for (const auto* e : choices.back().slots)
        if (e && !proofs.count(proofKey(e->canonical))) todo.push_back(e);
    }
    // Past this point slots are used without a null test, so a choice with an empty slot must come
    // with a problem.
    if (!complete) return 1;
    std::cerr << "round " << round << ": " << todo.size() << " levels to prove\n";
    if (!proveAll(todo, o.threads, proofPath, proofs)) return 1;
    std::size_t bad = 0;
    for (const auto& choice : choices)
      for (const auto* e : choice.slots) {
        const Proof& p = proofs[proofKey(e->canonical)];
        const auto m = LevelMetrics::measure(quillon::rules::Board::parse(e->level.rows), e->level.solution);
        // Two checks must agree with the stored length: the search's own answer and a replay of
        // the stored solution. A level stored with 120 moves is rejected if the search needs only
        // 118, or if its solution does not solve the map.
        if (p.status != SolveResult::Status::Solved || p.moves != e->level.moves || !m.solves ||
            m.moves != e->level.moves) {
          std::cerr << "rejected: a level of " << e->level.moves << " moves (forward search: " << statusName(p.status)
                    << ", " << p.moves << " moves; replay: " << (m.solves ? "solves" : m.problem) << ")\n";
          rejected.insert(e->canonical);
          ++bad;
        }
      }
    // Nothing is written until a whole round passes.
    if (bad) continue;
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    for (std::size_t p = 0; p < choices.size(); ++p) {
      std::vector<const Candidate*> levels;
      for (const auto* e : choices[p].slots) levels.push_back(&e->level);
      const auto& plan = packPlans()[p];
      const std::string path = o.out + "/" + plan.name + ".txt";
      // Packs are replaced one at a time, so a failure here leaves the earlier ones already
      // updated.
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

// Appends the levels in plan order, which table relies on.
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
    // Each pack is taken to hold 150 levels in sequence: one that starts at 151 gives 151 to 300.
    for (int n = plan.firstLevel; n < plan.firstLevel + 150; ++n) levels.push_back({n, quillon::rules::readLevelBlock(lines, n)});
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
  // Fifteen values to a row: index 0 starts one with the indent and index 14 ends it. A value's
  // place alone tells its level. The array has room for 750, so five packs of 150 fill it in 50
  // rows.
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

void usage() {
  std::cerr << "usage: quillon-author generate --pack NAME [--rooms N] [--seed S] [--work DIR] [--threads T]\n"
               "                              [--tag T] [--climb STEPS]\n"
               "                              [--shape wmin,wmax,hmin,hmax,floormin,floormax,open] [--budget-mib M]\n"
               "       quillon-author select --out DIR [--work DIR] [--threads T]\n"
               "       quillon-author table --out FILE [--packs DIR]\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    usage();
    return 2;
  }
  const std::string command = args[0];
  Options o;
  std::string error;
  // The options are read before the command is looked at, so a bad option is reported first. The
  // commands share one set, and an option that a command does not use is accepted without effect.
  if (!parseOptions({args.begin() + 1, args.end()}, o, error)) {
    std::cerr << "error: " << error << "\n";
    usage();
    return 2;
  }
  if (command == "generate") return generate(o);
  if (command == "select") return select(o);
  if (command == "table") return table(o);
  std::cerr << "error: unknown command '" << command << "'\n";
  usage();
  return 2;
}
