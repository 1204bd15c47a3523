/** @file Breadth-first walks and pulls from the solved positions, a box set at a time: walks by bit sets, pulls by
 * record. */
#include "game/search/BoxSetSearch.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

namespace quillon::search {

using rules::kDirections;

namespace {
constexpr std::size_t kFirstSlots = 64;    // a segment's first size
constexpr std::size_t kCheckEvery = 4096;  // positions expanded between the stop and budget checks
// A layer narrower than this is expanded by the calling thread alone: a round on a team costs
// two waits of every member, more than a few thousand positions save.
constexpr std::size_t kTeamLayer = std::size_t{1} << 13;
// Positions a part expands in one round of a team: rounds end a few hundred times a second.
constexpr std::size_t kRoundQuota = std::size_t{1} << 15;

// The cells of a set. A build for any x86-64 processor has no instruction for it, and
// std::popcount there is a library call, a few per entry of a layer: this inline count of
// bits by halves is cheaper than the call.
constexpr std::size_t countCells(std::uint64_t x) noexcept {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<std::size_t>((x * 0x0101010101010101ull) >> 56);
}
static_assert(countCells(0) == 0 && countCells(~std::uint64_t{0}) == 64 && countCells(0x8000000000000101ull) == 3);
}  // namespace

BoxSetSearch::BoxSetSearch(const SearchGrid& grid, std::size_t byteBudget, std::uint32_t farFrom, int parts)
    : BackwardLayers(grid),
      budget_(byteBudget),
      farFrom_(std::min<std::uint32_t>(farFrom, kFar)),
      stride_(1 + (static_cast<std::size_t>(std::min(grid.size(), SearchGrid::kMaxCells)) + 7) / 8),
      pulls_(grid) {
  const int n = std::min(grid.size(), SearchGrid::kMaxCells);
  around_.assign(static_cast<std::size_t>(n), 0);
  for (int c = 0; c < n; ++c)
    for (auto d : kDirections)
      if (const auto m = grid.next(c, d); m != SearchGrid::kNone) around_[static_cast<std::size_t>(c)] |= bit(m);
  const auto count = static_cast<std::size_t>(std::clamp(parts, 1, kMostParts));
  for (std::size_t i = 0; i < count; ++i) {
    auto& p = *parts_.emplace_back(std::make_unique<Part>());
    p.index = i;
    p.segments.resize(std::size_t{1} << kSegmentBits);
    for (auto& seg : p.segments) seg.slots.assign(kFirstSlots, 0);
    p.slots = p.segments.size() * kFirstSlots;
    p.out.resize(count);
  }
}

std::uint64_t BoxSetSearch::hash(std::uint64_t boxes) noexcept {
  std::uint64_t h = boxes * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

std::size_t BoxSetSearch::Part::bytes(std::size_t stride) const noexcept {
  const std::size_t block = (std::size_t{1} << kBlockBits) * (2 + stride) * sizeof(std::uint64_t);
  // A node of the rare far depths: key, value, link and the hash kept beside them.
  return heads.size() * block + slots * sizeof(std::uint64_t) + far.size() * 32 + far.bucket_count() * sizeof(void*);
}

std::size_t BoxSetSearch::Part::frontierBytes() const noexcept {
  return (cur.size() + next.size()) * sizeof(Entry) + outBytes;
}

std::size_t BoxSetSearch::bytes() const noexcept {
  std::size_t sum = 0;
  for (const auto& p : parts_) sum += p->bytes(stride_);
  return sum;
}

std::size_t BoxSetSearch::frontierBytes() const noexcept {
  std::size_t sum = 0;
  for (const auto& p : parts_) sum += p->frontierBytes();
  return sum;
}

std::size_t BoxSetSearch::states() const noexcept {
  std::size_t sum = 0;
  for (const auto& p : parts_) sum += p->positions;
  return sum;
}

void BoxSetSearch::countOut(Part& p) noexcept {
  p.outBytes = 0;
  for (const auto& pulls : p.out) p.outBytes += pulls.capacity() * sizeof(Pull);
}

bool BoxSetSearch::fitsBudget(const Part& p, std::size_t more) const noexcept {
  const std::size_t kept = p.bytes(stride_) + more;
  return kept <= keptBudget_ / parts_.size() && kept + p.frontierBytes() <= budget_ / parts_.size();
}

std::uint32_t BoxSetSearch::Part::find(std::uint64_t boxes, std::uint64_t h) const noexcept {
  const auto& s = segments[static_cast<std::size_t>(h >> (64 - kSegmentBits))].slots;
  const auto home = static_cast<std::uint32_t>(h);
  const std::size_t mask = s.size() - 1;
  for (std::size_t i = home & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = s[i];
    if (slot == 0) return kNoRecord;
    if (static_cast<std::uint32_t>(slot >> 32) != home) continue;
    const auto id = static_cast<std::uint32_t>(slot) - 1u;
    if (record(id)[0] == boxes) return id;
  }
}

void BoxSetSearch::Part::prefetchSlot(std::uint64_t h) const noexcept {
  const auto& s = segments[static_cast<std::size_t>(h >> (64 - kSegmentBits))].slots;
  __builtin_prefetch(&s[static_cast<std::uint32_t>(h) & (s.size() - 1)]);
}

std::uint32_t BoxSetSearch::findOrAdd(Part& p, std::uint64_t boxes, std::uint64_t h, std::uint32_t at) {
  Segment& seg = p.segments[static_cast<std::size_t>(h >> (64 - kSegmentBits))];
  const auto home = static_cast<std::uint32_t>(h);
  std::size_t mask = seg.slots.size() - 1;
  std::size_t i = home & mask;
  for (; seg.slots[i] != 0; i = (i + 1) & mask) {
    if (static_cast<std::uint32_t>(seg.slots[i] >> 32) != home) continue;
    const auto id = static_cast<std::uint32_t>(seg.slots[i]) - 1u;
    if (p.record(id)[0] == boxes) return id;
  }
  if (p.records + 1 >= kNoRecord) return kNoRecord;
  // A segment grows at a load of 5/8 while the budget lets it; refused, it fills to 7/8.
  const std::size_t size = seg.slots.size();
  if ((seg.used + 1) * 8 > size * 5) {
    if (fitsBudget(p, 2 * size * sizeof(std::uint64_t))) {
      // The home is the hash's low bits, kept in the slot: the growth reads no record.
      std::vector<std::uint64_t> fresh(2 * size, 0);
      const std::size_t m = fresh.size() - 1;
      for (const std::uint64_t slot : seg.slots) {
        if (slot == 0) continue;
        std::size_t j = static_cast<std::uint32_t>(slot >> 32) & m;
        while (fresh[j] != 0) j = (j + 1) & m;
        fresh[j] = slot;
      }
      seg.slots.swap(fresh);
      p.slots += size;
      mask = seg.slots.size() - 1;
      for (i = home & mask; seg.slots[i] != 0;) i = (i + 1) & mask;
    } else if ((seg.used + 1) * 8 > size * 7) {
      return kNoRecord;
    }
  }
  const std::size_t perBlock = std::size_t{1} << kBlockBits;
  if (p.records % perBlock == 0) {
    if (!fitsBudget(p, perBlock * (2 + stride_) * sizeof(std::uint64_t))) return kNoRecord;
    // Not cleared: a record's words are written when it is made, a cell's byte when reached.
    p.heads.emplace_back(new std::uint64_t[perBlock * 2]);
    p.depths.emplace_back(new std::uint64_t[perBlock * stride_]);
  }
  const auto id = static_cast<std::uint32_t>(p.records++);
  std::uint64_t* r = p.record(id);
  r[0] = boxes;
  r[1] = 0;
  std::uint64_t* ds = p.depthsOf(id, stride_);
  ds[0] = at;  // no entry in any layer yet
  seg.slots[i] = std::uint64_t{home} << 32 | (id + 1u);
  ++seg.used;
  return id;
}

void BoxSetSearch::reach(Part& p, std::uint32_t id, std::uint64_t cells, std::uint32_t at) {
  p.record(id)[1] |= cells;
  std::uint64_t* ds = p.depthsOf(id, stride_);
  const std::uint64_t offset = at - baseOf(ds[0]);
  std::uint8_t* o = offsets(ds);
  std::size_t count = 0;
  for (std::uint64_t m = cells; m; m &= m - 1, ++count) {
    const int c = std::countr_zero(m);
    if (offset < farFrom_) {
      o[c] = static_cast<std::uint8_t>(offset);
    } else {
      // A box set whose figure regions are reached far apart: rare, so a map holds these.
      o[c] = kFar;
      p.far[std::uint64_t{id} * SearchGrid::kMaxCells + static_cast<std::uint64_t>(c)] = at;
    }
  }
  // One entry a record a layer: cells reached again at the same depth join the record's entry.
  if (listedAt(ds[0]) == at + 1) {
    Entry& entry = p.next[static_cast<std::size_t>(ds[0] >> 32)];
    entry.lo |= static_cast<std::uint32_t>(cells);
    entry.hi |= static_cast<std::uint32_t>(cells >> 32);
  } else {
    ds[0] = std::uint64_t{p.next.size()} << 32 | std::uint64_t{at + 1} << 16 | baseOf(ds[0]);
    p.next.push_back({id, static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(cells >> 32)});
  }
  p.positions += count;
  p.nextPositions += count;
}

int BoxSetSearch::depth(State s) const noexcept {
  if (s.player >= around_.size()) return -1;
  const std::uint64_t h = hash(s.boxes);
  const Part& p = *parts_[partOf(h)];
  const std::uint32_t id = p.find(s.boxes, h);
  if (id == kNoRecord) return -1;
  const std::uint64_t* r = p.record(id);
  if (!((r[1] >> s.player) & 1u)) return -1;
  const std::uint64_t* ds = p.depthsOf(id, stride_);
  const std::uint8_t o = offsets(ds)[s.player];
  std::uint64_t d = baseOf(ds[0]) + o;
  if (o == kFar) {
    const auto it = p.far.find(std::uint64_t{id} * SearchGrid::kMaxCells + s.player);
    if (it == p.far.end()) return -1;  // cannot happen: every far depth is kept
    d = it->second;
  }
  return d > static_cast<std::uint64_t>(maxDepth_) ? -1 : static_cast<int>(d);
}

bool BoxSetSearch::runSlice(std::size_t nodes, engine::StopToken stop) { return advance(nodes, stop); }

bool BoxSetSearch::runUntil(State wanted, engine::StopToken stop) {
  wanted_ = wanted;
  (void)advance(std::numeric_limits<std::size_t>::max(), stop);
  return found_;
}

void BoxSetSearch::seed() {
  seeded_ = true;
  const int n = static_cast<int>(around_.size());
  const std::uint64_t floor = n == SearchGrid::kMaxCells ? ~std::uint64_t{0} : bit(n) - 1;
  const std::uint64_t solved = grid_.targets();
  const std::uint64_t h = hash(solved);
  Part& p = *parts_[partOf(h)];
  const std::uint32_t id = findOrAdd(p, solved, h, 0);
  if (id == kNoRecord) {
    full_ = true;
    return;
  }
  // Every solved position at once: the figure on any floor cell without a box.
  const std::uint64_t cells = floor & ~solved;
  reach(p, id, cells, 0);
  hit_ = wanted_ && wanted_->boxes == solved && SearchGrid::holdsBox(cells, wanted_->player);
  p.cur.swap(p.next);
  p.left = cells;
  layerSizes_.assign(1, p.nextPositions);
  p.nextPositions = 0;
}

bool BoxSetSearch::finish() {
  for (auto& p : parts_) {
    std::deque<Entry>().swap(p->cur);  // the layers go; the records stay
    std::deque<Entry>().swap(p->next);
    for (auto& pulls : p->out) std::vector<Pull>().swap(pulls);
    p->outBytes = 0;
  }
  team_ = nullptr;
  over_ = true;
  return true;
}

std::size_t BoxSetSearch::expandRun(Part& p, std::size_t nodes, std::uint32_t at, engine::StopToken stop) {
  // A run takes the cells of whole entries (the last one perhaps in part) until it holds
  // kRunPulls pulls or kRunEntries entries; the index slots its pulls look up are fetched
  // together before any is applied. Only about one position in seven has a pull, so the pulls
  // are worked out an entry at a time by bit sets (PullMasks), not cell by cell.
  constexpr std::size_t kRunPulls = 24;
  constexpr std::size_t kRunEntries = 48;
  constexpr std::size_t kAhead = 64;  // entries between the fetch of a record and its use
  constexpr std::size_t kMostPulls = kRunPulls + std::size_t{4} * SearchGrid::kMaxCells;
  struct Run {
    std::uint64_t cells;  // the entry's cells this run expands
    std::uint32_t endPull;
    bool walks;  // the part holds the entry's lowest cell, which its walks come with
  };
  std::array<Run, kRunEntries> runs;  // each written before it is read, as are the pulls
  std::array<std::uint64_t, kMostPulls> pullBoxes, pullHash;
  std::array<std::uint8_t, kMostPulls> pullTo, pullFrom, pullPart;
  // A run ends at a check (every kCheckEvery positions counted over the layer) and at the
  // slice's end, so the checks and the slices fall on the same positions as cell by cell.
  std::size_t room = std::min(nodes, kCheckEvery - p.sinceCheck);
  std::size_t n = 0, count = 0;
  for (std::uint64_t rest = p.left; room > 0 && n < kRunPulls && count < kRunEntries && count < p.cur.size();) {
    const Entry& entry = p.cur[count];
    if (count > 0) rest = entry.cells();
    if (count + kAhead < p.cur.size()) {
      const std::uint32_t soon = p.cur[count + kAhead].id;
      __builtin_prefetch(p.record(soon));
      __builtin_prefetch(p.depthsOf(soon, stride_));
    }
    std::uint64_t part = rest;
    if (countCells(rest) > room) {
      part = 0;
      for (std::size_t k = 0; k < room; ++k, rest &= rest - 1) part |= rest & (~rest + 1);
    }
    room -= countCells(part);
    const std::uint64_t boxes = p.record(entry.id)[0];
    const auto from = pulls_.from(boxes, part);
    for (std::uint64_t m = from[0] | from[1] | from[2] | from[3]; m; m &= m - 1) {
      const int c = std::countr_zero(m);
      for (std::size_t d = 0; d < 4; ++d) {
        if (!((from[d] >> c) & 1u)) continue;
        // The figure steps back to q and drags the box it faced onto c.
        const auto dir = kDirections[d];
        pullBoxes[n] = (boxes & ~bit(grid_.next(c, rules::opposite(dir)))) | bit(c);
        pullTo[n] = grid_.next(c, dir);
        pullFrom[n++] = static_cast<std::uint8_t>(c);
      }
    }
    const std::uint64_t all = entry.cells();
    runs[count++] = {part, static_cast<std::uint32_t>(n), (part & all & (~all + 1)) != 0};
  }
  for (std::size_t k = 0; k < n; ++k) {
    pullHash[k] = hash(pullBoxes[k]);
    pullPart[k] = static_cast<std::uint8_t>(partOf(pullHash[k]));
    if (pullPart[k] == p.index) p.prefetchSlot(pullHash[k]);
  }
  // Applied in the order of one cell at a time (its walks with the entry's lowest cell,
  // then each cell's pulls), so the records and layers do not depend on the runs.
  std::size_t k = 0, expandedAll = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Run& run = runs[i];
    const std::uint32_t id = p.cur.front().id;
    std::uint64_t done = run.cells;
    if (run.walks) {
      // Walks for all the entry's cells at once: their neighbours, less boxes and cells
      // reached, are the figure's new cells of this box set.
      const std::uint64_t* r = p.record(id);
      std::uint64_t around = 0;
      for (std::uint64_t m = p.cur.front().cells(); m; m &= m - 1)
        around |= around_[static_cast<std::size_t>(std::countr_zero(m))];
      const std::uint64_t fresh = around & ~r[0] & ~r[1];
      if (fresh) {
        p.hit |= wanted_ && wanted_->boxes == r[0] && SearchGrid::holdsBox(fresh, wanted_->player);
        reach(p, id, fresh, at);
      }
      // A stop after the walks ends the part with the lowest cell, after that cell's pulls.
      const std::uint64_t lowest = run.cells & (~run.cells + 1);
      if (p.hit && (k == run.endPull || bit(pullFrom[k]) != lowest)) done = lowest;
    }
    while (done == run.cells && k < run.endPull) {
      const int c = pullFrom[k];
      for (; k < run.endPull && pullFrom[k] == c; ++k) {
        if (pullPart[k] != p.index) {
          // Another part's box set: that part takes it in after the round (takeIn).
          p.out[pullPart[k]].push_back({pullBoxes[k], pullTo[k]});
          continue;
        }
        const std::uint32_t rec = findOrAdd(p, pullBoxes[k], pullHash[k], at);
        if (rec == kNoRecord) {
          p.full = true;
          continue;
        }
        if (SearchGrid::holdsBox(p.record(rec)[1], pullTo[k])) continue;
        reach(p, rec, bit(pullTo[k]), at);
        p.hit |= wanted_ && *wanted_ == State{pullBoxes[k], pullTo[k]};
      }
      if (p.full || p.hit) done = run.cells & ((bit(c) << 1) - 1);
    }
    k = run.endPull;
    const std::size_t expanded = countCells(done);
    p.left &= ~done;
    if (p.left == 0) {
      p.cur.pop_front();  // expanded entries leave at once, so a layer's memory goes as the next grows
      if (!p.cur.empty()) p.left = p.cur.front().cells();
    }
    expandedAll += expanded;
    // Counted over the layer, not the call, so slices of any size check on the same positions.
    p.sinceCheck += expanded;
    if (p.sinceCheck == kCheckEvery) {
      p.sinceCheck = 0;
      countOut(p);
      p.full |= !fitsBudget(p, 0);
      if (stop.stop_requested()) {
        p.stopped = true;
        p.full = true;
      }
    }
    if (p.full || p.hit) break;
  }
  return expandedAll;
}

void BoxSetSearch::takeIn(Part& p, std::uint32_t at) {
  constexpr std::size_t kAhead = 8;  // pulls between the fetch of an index slot and its use
  for (auto& from : parts_) {
    auto& pulls = from->out[p.index];
    for (std::size_t k = 0; k < pulls.size() && !p.full; ++k) {
      if (k + kAhead < pulls.size()) p.prefetchSlot(hash(pulls[k + kAhead].boxes));
      const Pull& pull = pulls[k];
      const std::uint32_t rec = findOrAdd(p, pull.boxes, hash(pull.boxes), at);
      if (rec == kNoRecord) {
        p.full = true;
        break;
      }
      if (SearchGrid::holdsBox(p.record(rec)[1], pull.to)) continue;
      reach(p, rec, bit(pull.to), at);
      p.hit |= wanted_ && *wanted_ == State{pull.boxes, static_cast<std::uint8_t>(pull.to)};
    }
    pulls.clear();
  }
}

std::size_t BoxSetSearch::round(std::size_t quota, std::uint32_t at, engine::StopToken stop) {
  std::array<std::size_t, kMostParts> expanded{};
  const bool onTeam = team_ != nullptr && team_->size() > 1 && layerSizes_.back() >= kTeamLayer;
  const auto size = static_cast<std::size_t>(onTeam ? team_->size() : 1);
  // Each member takes every size-th part, member 0 on the calling thread.
  const auto forEachPart = [&](auto&& each) {
    const auto job = [&](int member) {
      for (auto i = static_cast<std::size_t>(member); i < parts_.size(); i += size) each(*parts_[i]);
    };
    if (onTeam)
      team_->run(job);
    else
      job(0);
  };
  forEachPart([&](Part& p) {
    std::size_t left = quota;
    while (left > 0 && !p.cur.empty() && !p.full && !p.hit) left -= expandRun(p, left, at, stop);
    expanded[p.index] = quota - left;
    countOut(p);
  });
  forEachPart([&](Part& p) { takeIn(p, at); });
  std::size_t sum = 0;
  for (const std::size_t e : expanded) sum += e;
  return sum;
}

bool BoxSetSearch::advance(std::size_t nodes, engine::StopToken stop) {
  if (over_) return true;
  if (!seeded_) {
    seed();
    if (hit_) {
      found_ = true;
      return finish();
    }
    if (full_) return finish();
  }
  const auto anyLeft = [this] {
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return !p->cur.empty(); });
  };
  const auto nextSize = [this] {
    std::size_t sum = 0;
    for (auto& p : parts_) sum += std::exchange(p->nextPositions, 0);
    return sum;
  };
  while (anyLeft()) {
    const auto at = static_cast<std::uint32_t>(maxDepth_ + 1);
    if (at > kMaxDepth) {
      full_ = true;  // exact up to here, as a search over its budget is
      return finish();
    }
    if (parts_.size() == 1) {
      Part& p = *parts_.front();
      while (!p.cur.empty() && !p.full && !p.hit) {
        if (nodes == 0) return false;
        nodes -= expandRun(p, nodes, at, stop);
      }
    } else {
      // Rounds until the layer is done; a slice ends on a round, at about `nodes` positions.
      const std::size_t quota = std::max<std::size_t>(1, std::min(nodes, kRoundQuota * parts_.size()) / parts_.size());
      while (anyLeft() && !full_ && !hit_) {
        if (nodes == 0) return false;
        nodes -= std::min(nodes, round(quota, at, stop));
        for (const auto& p : parts_) {
          full_ |= p->full;
          hit_ |= p->hit;
        }
      }
    }
    for (const auto& p : parts_) {
      full_ |= p->full;
      hit_ |= p->hit;
      cancelled_ |= p->stopped;
    }
    if (hit_ && !full_) {
      // The wanted position's layer is exact for it; the rest of that layer is not needed.
      found_ = true;
      ++maxDepth_;
      layerSizes_.push_back(nextSize());
      return finish();
    }
    // A layer narrower than a check's count still sees a stop at its end.
    if (!full_ && stop.stop_requested()) {
      cancelled_ = true;
      full_ = true;
    }
    if (full_ || std::any_of(parts_.begin(), parts_.end(), [this](const auto& p) { return !fitsBudget(*p, 0); }))
      return finish();  // layers up to maxDepth_ are exact, the next partial
    if (std::all_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->next.empty(); })) break;
    ++maxDepth_;
    layerSizes_.push_back(nextSize());
    for (auto& p : parts_) {
      p->cur.swap(p->next);
      p->left = p->cur.empty() ? 0 : p->cur.front().cells();
      p->sinceCheck = 0;
    }
  }
  complete_ = true;
  return finish();
}

}  // namespace quillon::search
