/** @file One room of the generator, from wall patterns to candidate starts. */
#include "authoring/Generator.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <variant>

#include "game/search/BackwardSearch.hpp"
#include "authoring/LevelMetrics.hpp"
#include "authoring/Random.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::authoring {

namespace {

constexpr std::size_t kSamplesPerLayer = 32;

std::uint64_t packIndex(const PackPlan& plan) { return static_cast<std::uint64_t>((plan.firstLevel - 1) / 150); }

// Higher is better: box changes first, then pushing rather than walking.
double score(const LevelMetrics& m) {
  double s = m.difficulty + 2.0 * m.pushes / std::max(1, m.moves);
  if (m.boxesPushed < m.boxes) s -= 100;
  if (m.boxChanges < m.boxes) s -= 50;
  return s;
}

std::optional<Candidate> bestOfLayer(const search::SearchGrid& grid, const search::BackwardSearch& search, int depth, int room,
                                     bool fixedSlot, std::size_t samples = kSamplesPerLayer) {
  std::optional<Candidate> best;
  double bestScore = -1e9;
  for (const search::State s : search.layer(depth, samples)) {
    const std::string solution = search.solution(s);
    const auto rows = grid.rowsOf(s);
    const auto m = LevelMetrics::measure(rules::Board::parse(rows), solution);
    if (!m.solves || m.moves != depth) continue;
    const double sc = score(m);
    if (!best || sc > bestScore) {
      bestScore = sc;
      best = Candidate{room, m.moves, m.pushes, m.boxChanges, m.boxes, m.boxesPushed, fixedSlot, rows, solution};
    }
  }
  return best;
}

}  // namespace

namespace {

// One evaluated room: its map (walls, targets, a figure) and the backward search over it.
struct Trial {
  RoomGenome genome;
  std::vector<rules::Cell> targets;  // in block-grid coordinates, so they survive re-cropping
  std::vector<std::string> rows;
  std::unique_ptr<search::SearchGrid> grid;
  std::unique_ptr<search::BackwardSearch> search;
  [[nodiscard]] int depth() const { return search ? search->maxDepth() : -1; }
};

std::optional<Trial> evaluate(const PackPlan& plan, RoomGenome genome, std::vector<rules::Cell> targets, int boxes,
                              Random& random) {
  auto built = RoomGenerator::build(genome, plan.shape);
  if (!built) return std::nullopt;
  // The floor: flood from some inside cell (outside cells are spaces too, so a cell counts
  // only if the flood from it stays within the outline).
  std::vector<rules::Cell> floor;
  for (int r = 0; r < static_cast<int>(built->rows.size()) && floor.empty(); ++r) {
    auto probe = built->rows;
    auto& line = probe[static_cast<std::size_t>(r)];
    const auto first = line.find('#');
    for (auto c = first; c != std::string::npos && c < line.size() && floor.empty(); ++c) {
      if (line[c] != ' ') continue;
      line[c] = '@';
      auto g = search::SearchGrid::build(rules::Board::parse(probe));
      if (auto* grid = std::get_if<search::SearchGrid>(&g))
        for (int i = 0; i < grid->size(); ++i) floor.push_back(grid->cell(i));
      line[c] = ' ';
    }
  }
  if (static_cast<int>(floor.size()) < boxes + 4) return std::nullopt;
  // Keep the targets that are still floor; place the others (and missing ones) afresh.
  auto rows = built->rows;
  std::vector<rules::Cell> placed;
  const auto isFloor = [&](rules::Cell c) { return std::find(floor.begin(), floor.end(), c) != floor.end(); };
  const auto taken = [&](rules::Cell c) { return std::find(placed.begin(), placed.end(), c) != placed.end(); };
  for (const auto& t : targets) {
    const rules::Cell local{t.row - built->top, t.column - built->left};
    if (isFloor(local) && !taken(local)) placed.push_back(local);
  }
  while (static_cast<int>(placed.size()) < boxes) {
    const rules::Cell c = floor[static_cast<std::size_t>(random.below(static_cast<int>(floor.size())))];
    if (!taken(c)) placed.push_back(c);
  }
  Trial trial;
  trial.genome = std::move(genome);
  for (const auto& c : placed) {
    rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = '.';
    trial.targets.push_back({c.row + built->top, c.column + built->left});
  }
  for (const auto& c : floor)
    if (!taken(c)) {
      rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = '@';
      break;
    }
  auto g = search::SearchGrid::build(rules::Board::parse(rows));
  if (!std::holds_alternative<search::SearchGrid>(g)) return std::nullopt;
  trial.rows = rows;
  trial.grid = std::make_unique<search::SearchGrid>(std::get<search::SearchGrid>(std::move(g)));
  trial.search = std::make_unique<search::BackwardSearch>(*trial.grid, plan.stateBudget);
  trial.search->run();
  return trial;
}

}  // namespace

RoomResult Generator::makeRoom(const PackPlan& plan, std::uint64_t seed, int room) {
  RoomResult result;
  result.room = room;
  Random random(Random::mix(seed, packIndex(plan), static_cast<std::uint64_t>(room)));
  const int boxes = random.between(plan.minBoxes, plan.maxBoxes);
  std::optional<Trial> current;
  for (int attempt = 0; attempt < 200 && !current; ++attempt)
    current = evaluate(plan, RoomGenerator::randomGenome(plan.shape, random), {}, boxes, random);
  if (!current) return result;

  // Climb: redraw one block or move one target, keep the change when the room's deepest
  // start gets no shallower. Rooms of a pack climb for different lengths (a quarter do not
  // climb at all), so the pack gets gentle rooms as well as deep ones.
  const int steps = plan.climbSteps * (room % 4) / 3;
  for (int step = 0; step < steps && current->depth() < plan.maxMoves; ++step) {
    RoomGenome genome = current->genome;
    auto targets = current->targets;
    if (random.below(10) < 7) genome = RoomGenerator::mutate(genome, random);
    else targets.erase(targets.begin() + random.below(static_cast<int>(targets.size())));
    auto next = evaluate(plan, std::move(genome), std::move(targets), boxes, random);
    if (next && next->depth() >= current->depth()) current = std::move(next);
  }

  pickStarts(plan, *current->grid, *current->search, result);
  return result;
}

void Generator::noteSearch(const search::BackwardSearch& search, RoomResult& result) {
  result.made = true;
  result.complete = search.complete();
  result.states = search.states();
  result.maxDepth = search.maxDepth();
}

void Generator::pickStarts(const PackPlan& plan, const search::SearchGrid& grid, const search::BackwardSearch& search,
                           RoomResult& result) {
  const int room = result.room;
  noteSearch(search, result);

  const int top = std::min(search.maxDepth(), plan.maxMoves - 1);
  if (top > plan.minMoves) {
    // The deepest layers first; a layer whose sampled starts are all ill-formed gives way to
    // the next one up.
    for (int depth = top; depth > plan.minMoves && depth > top - 6; --depth) {
      auto c = bestOfLayer(grid, search, depth, room, false);
      if (c && c->wellFormed()) {
        result.candidates.push_back(*c);
        break;
      }
    }
  }
  for (int moves : plan.fixedMoves()) {
    if (moves > search.maxDepth()) continue;
    if (auto c = bestOfLayer(grid, search, moves, room, true)) result.candidates.push_back(*c);
  }
}

namespace {

// Runs the backward search over a room given as map rows and hands grid and search to `use`;
// `error` set when the rows are not a closed room.
void searchRoom(const PackPlan& plan, const std::vector<std::string>& rows, std::string& error,
                const std::function<void(const search::SearchGrid&, const search::BackwardSearch&)>& use) {
  auto built = search::SearchGrid::build(rules::Board::parse(rows));
  if (auto* e = std::get_if<std::string>(&built)) {
    error = *e;
    return;
  }
  const search::SearchGrid& grid = std::get<search::SearchGrid>(built);
  search::BackwardSearch search(grid, plan.stateBudget);
  search.run();
  use(grid, search);
}

}  // namespace

RoomResult Generator::startAt(const PackPlan& plan, const std::vector<std::string>& rows, int room, int moves,
                              std::size_t samples, std::string& error) {
  RoomResult result;
  result.room = room;
  searchRoom(plan, rows, error, [&](const search::SearchGrid& grid, const search::BackwardSearch& search) {
    noteSearch(search, result);
    if (moves > search.maxDepth()) {
      error = "the room's deepest start has " + std::to_string(search.maxDepth()) + " moves";
    } else if (auto c = bestOfLayer(grid, search, moves, room, true, samples)) {
      result.candidates.push_back(*c);
    }
  });
  return result;
}

RoomResult Generator::fromMap(const PackPlan& plan, const std::vector<std::string>& rows, int room,
                              std::string& error) {
  RoomResult result;
  result.room = room;
  searchRoom(plan, rows, error,
             [&](const search::SearchGrid& grid, const search::BackwardSearch& search) { pickStarts(plan, grid, search, result); });
  return result;
}

}  // namespace quillon::authoring
