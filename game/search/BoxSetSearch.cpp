/** @file Breadth-first walks and pulls from the solved positions, a box set at a time: walks by bit sets, pulls by
 * record. */
#include "game/search/BoxSetSearch.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace quillon::search {

using rules::kDirections;

namespace {
constexpr std::size_t kFirstSlots = 64;    // a segment's first size
constexpr std::size_t kCheckEvery = 4096;  // positions expanded between the stop and budget checks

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

BoxSetSearch::BoxSetSearch(const SearchGrid& grid, std::size_t byteBudget, std::uint32_t farFrom)
    : BackwardLayers(grid),
      budget_(byteBudget),
      farFrom_(std::min<std::uint32_t>(farFrom, kFar)),
      stride_(1 + (static_cast<std::size_t>(std::min(grid.size(), SearchGrid::kMaxCells)) + 7) / 8),
      pulls_(grid),
      segments_(std::size_t{1} << kSegmentBits) {
  const int n = std::min(grid.size(), SearchGrid::kMaxCells);
  around_.assign(static_cast<std::size_t>(n), 0);
  for (int c = 0; c < n; ++c)
    for (auto d : kDirections)
      if (const auto m = grid.next(c, d); m != SearchGrid::kNone) around_[static_cast<std::size_t>(c)] |= bit(m);
  for (auto& seg : segments_) seg.slots.assign(kFirstSlots, 0);
  slots_ = segments_.size() * kFirstSlots;
}

std::uint64_t BoxSetSearch::hash(std::uint64_t boxes) noexcept {
  std::uint64_t h = boxes * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

std::size_t BoxSetSearch::bytes() const noexcept {
  const std::size_t block = (std::size_t{1} << kBlockBits) * (2 + stride_) * sizeof(std::uint64_t);
  // A node of the rare far depths: key, value, link and the hash kept beside them.
  return heads_.size() * block + slots_ * sizeof(std::uint64_t) + far_.size() * 32 +
         far_.bucket_count() * sizeof(void*);
}

bool BoxSetSearch::fitsBudget(std::size_t more) const noexcept {
  const std::size_t kept = bytes() + more;
  return kept <= keptBudget_ && kept + frontierBytes() <= budget_;
}

std::uint32_t BoxSetSearch::find(std::uint64_t boxes) const noexcept {
  const std::uint64_t h = hash(boxes);
  const auto& slots = segments_[static_cast<std::size_t>(h >> (64 - kSegmentBits))].slots;
  const auto home = static_cast<std::uint32_t>(h);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = home & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots[i];
    if (slot == 0) return kNoRecord;
    if (static_cast<std::uint32_t>(slot >> 32) != home) continue;
    const auto id = static_cast<std::uint32_t>(slot) - 1u;
    if (record(id)[0] == boxes) return id;
  }
}

void BoxSetSearch::prefetchSlot(std::uint64_t boxes) const noexcept {
  const std::uint64_t h = hash(boxes);
  const auto& slots = segments_[static_cast<std::size_t>(h >> (64 - kSegmentBits))].slots;
  __builtin_prefetch(&slots[static_cast<std::uint32_t>(h) & (slots.size() - 1)]);
}

std::uint32_t BoxSetSearch::findOrAdd(std::uint64_t boxes, std::uint32_t at) {
  const std::uint64_t h = hash(boxes);
  Segment& seg = segments_[static_cast<std::size_t>(h >> (64 - kSegmentBits))];
  const auto home = static_cast<std::uint32_t>(h);
  std::size_t mask = seg.slots.size() - 1;
  std::size_t i = home & mask;
  for (; seg.slots[i] != 0; i = (i + 1) & mask) {
    if (static_cast<std::uint32_t>(seg.slots[i] >> 32) != home) continue;
    const auto id = static_cast<std::uint32_t>(seg.slots[i]) - 1u;
    if (record(id)[0] == boxes) return id;
  }
  if (records_ + 1 >= kNoRecord) return kNoRecord;
  // A segment grows at a load of 5/8 while the budget lets it; refused, it fills to 7/8.
  const std::size_t size = seg.slots.size();
  if ((seg.used + 1) * 8 > size * 5) {
    if (fitsBudget(2 * size * sizeof(std::uint64_t))) {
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
      slots_ += size;
      mask = seg.slots.size() - 1;
      for (i = home & mask; seg.slots[i] != 0;) i = (i + 1) & mask;
    } else if ((seg.used + 1) * 8 > size * 7) {
      return kNoRecord;
    }
  }
  const std::size_t perBlock = std::size_t{1} << kBlockBits;
  if (records_ % perBlock == 0) {
    if (!fitsBudget(perBlock * (2 + stride_) * sizeof(std::uint64_t))) return kNoRecord;
    // Not cleared: a record's words are written when it is made, a cell's byte when reached.
    heads_.emplace_back(new std::uint64_t[perBlock * 2]);
    depths_.emplace_back(new std::uint64_t[perBlock * stride_]);
  }
  const auto id = static_cast<std::uint32_t>(records_++);
  std::uint64_t* r = record(id);
  r[0] = boxes;
  r[1] = 0;
  std::uint64_t* ds = depths(id);
  ds[0] = at;  // no entry in any layer yet
  seg.slots[i] = std::uint64_t{home} << 32 | (id + 1u);
  ++seg.used;
  return id;
}

void BoxSetSearch::reach(std::uint32_t id, std::uint64_t cells, std::uint32_t at) {
  record(id)[1] |= cells;
  std::uint64_t* ds = depths(id);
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
      far_[std::uint64_t{id} * SearchGrid::kMaxCells + static_cast<std::uint64_t>(c)] = at;
    }
  }
  // One entry a record a layer: cells reached again at the same depth join the record's entry.
  if (listedAt(ds[0]) == at + 1) {
    Entry& entry = next_[static_cast<std::size_t>(ds[0] >> 32)];
    entry.lo |= static_cast<std::uint32_t>(cells);
    entry.hi |= static_cast<std::uint32_t>(cells >> 32);
  } else {
    ds[0] = std::uint64_t{next_.size()} << 32 | std::uint64_t{at + 1} << 16 | baseOf(ds[0]);
    next_.push_back({id, static_cast<std::uint32_t>(cells), static_cast<std::uint32_t>(cells >> 32)});
  }
  positions_ += count;
  nextPositions_ += count;
}

int BoxSetSearch::depth(State s) const noexcept {
  if (s.player >= around_.size()) return -1;
  const std::uint32_t id = find(s.boxes);
  if (id == kNoRecord) return -1;
  const std::uint64_t* r = record(id);
  if (!((r[1] >> s.player) & 1u)) return -1;
  const std::uint64_t* ds = depths(id);
  const std::uint8_t o = offsets(ds)[s.player];
  std::uint64_t d = baseOf(ds[0]) + o;
  if (o == kFar) {
    const auto it = far_.find(std::uint64_t{id} * SearchGrid::kMaxCells + s.player);
    if (it == far_.end()) return -1;  // cannot happen: every far depth is kept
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
  const std::uint32_t id = findOrAdd(solved, 0);
  if (id == kNoRecord) {
    full_ = true;
    return;
  }
  // Every solved position at once: the figure on any floor cell without a box.
  const std::uint64_t cells = floor & ~solved;
  reach(id, cells, 0);
  hit_ = wanted_ && wanted_->boxes == solved && SearchGrid::holdsBox(cells, wanted_->player);
  cur_.swap(next_);
  left_ = cells;
  layerSizes_.assign(1, nextPositions_);
  nextPositions_ = 0;
}

bool BoxSetSearch::finish() {
  std::deque<Entry>().swap(cur_);  // the layers go; the records stay
  std::deque<Entry>().swap(next_);
  over_ = true;
  return true;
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
  // A run takes the cells of whole entries (the last one perhaps in part) until it holds
  // kRunPulls pulls or kRunEntries entries; the index slots its pulls look up are fetched
  // together before any is applied. Only about one position in seven has a pull, so the pulls
  // are worked out an entry at a time by bit sets (PullMasks), not cell by cell.
  constexpr std::size_t kRunPulls = 24;
  constexpr std::size_t kRunEntries = 48;
  constexpr std::size_t kAhead = 64;  // entries between the fetch of a record and its use
  constexpr std::size_t kMostPulls = kRunPulls + 4 * SearchGrid::kMaxCells;
  struct Part {
    std::uint64_t cells;  // the entry's cells this run expands
    std::uint32_t endPull;
    bool walks;  // the part holds the entry's lowest cell, which its walks come with
  };
  std::array<Part, kRunEntries> parts{};
  std::array<std::uint64_t, kMostPulls> pullBoxes{};
  std::array<std::uint8_t, kMostPulls> pullTo{}, pullFrom{};
  while (!cur_.empty()) {
    const auto at = static_cast<std::uint32_t>(maxDepth_ + 1);
    if (at > kMaxDepth) {
      full_ = true;  // exact up to here, as a search over its budget is
      return finish();
    }
    while (!cur_.empty() && !full_ && !hit_) {
      if (nodes == 0) return false;
      // A run ends at a check (every kCheckEvery positions counted over the layer) and at the
      // slice's end, so the checks and the slices fall on the same positions as cell by cell.
      std::size_t room = std::min(nodes, kCheckEvery - sinceCheck_);
      std::size_t n = 0, count = 0;
      for (std::uint64_t rest = left_; room > 0 && n < kRunPulls && count < kRunEntries && count < cur_.size();) {
        const Entry& entry = cur_[count];
        if (count > 0) rest = entry.cells();
        if (count + kAhead < cur_.size()) {
          const std::uint32_t soon = cur_[count + kAhead].id;
          __builtin_prefetch(record(soon));
          __builtin_prefetch(depths(soon));
        }
        std::uint64_t part = rest;
        if (countCells(rest) > room) {
          part = 0;
          for (std::size_t k = 0; k < room; ++k, rest &= rest - 1) part |= rest & (~rest + 1);
        }
        room -= countCells(part);
        const std::uint64_t boxes = record(entry.id)[0];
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
        parts[count++] = {part, static_cast<std::uint32_t>(n), (part & all & (~all + 1)) != 0};
      }
      for (std::size_t k = 0; k < n; ++k) prefetchSlot(pullBoxes[k]);
      // Applied in the order of one cell at a time (its walks with the entry's lowest cell,
      // then each cell's pulls), so the records and layers do not depend on the runs.
      std::size_t k = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const Part& part = parts[i];
        const std::uint32_t id = cur_.front().id;
        std::uint64_t done = part.cells;
        if (part.walks) {
          // Walks for all the entry's cells at once: their neighbours, less boxes and cells
          // reached, are the figure's new cells of this box set.
          const std::uint64_t* r = record(id);
          std::uint64_t around = 0;
          for (std::uint64_t m = cur_.front().cells(); m; m &= m - 1)
            around |= around_[static_cast<std::size_t>(std::countr_zero(m))];
          const std::uint64_t fresh = around & ~r[0] & ~r[1];
          if (fresh) {
            hit_ |= wanted_ && wanted_->boxes == r[0] && SearchGrid::holdsBox(fresh, wanted_->player);
            reach(id, fresh, at);
          }
          // A stop after the walks ends the part with the lowest cell, after that cell's pulls.
          const std::uint64_t lowest = part.cells & (~part.cells + 1);
          if (hit_ && (k == part.endPull || bit(pullFrom[k]) != lowest)) done = lowest;
        }
        while (done == part.cells && k < part.endPull) {
          const int c = pullFrom[k];
          for (; k < part.endPull && pullFrom[k] == c; ++k) {
            const std::uint32_t to = findOrAdd(pullBoxes[k], at);
            if (to == kNoRecord) {
              full_ = true;
              continue;
            }
            if (SearchGrid::holdsBox(record(to)[1], pullTo[k])) continue;
            reach(to, bit(pullTo[k]), at);
            hit_ |= wanted_ && *wanted_ == State{pullBoxes[k], pullTo[k]};
          }
          if (full_ || hit_) done = part.cells & ((bit(c) << 1) - 1);
        }
        k = part.endPull;
        const std::size_t expanded = countCells(done);
        left_ &= ~done;
        if (left_ == 0) {
          cur_.pop_front();  // expanded entries leave at once, so a layer's memory goes as the next grows
          if (!cur_.empty()) left_ = cur_.front().cells();
        }
        nodes -= expanded;
        // Counted over the layer, not the call, so slices of any size check on the same positions.
        sinceCheck_ += expanded;
        if (sinceCheck_ == kCheckEvery) {
          sinceCheck_ = 0;
          full_ |= !fitsBudget(0);
          if (stop.stop_requested()) {
            cancelled_ = true;
            full_ = true;
          }
        }
        if (full_ || hit_) break;
      }
    }
    if (hit_ && !full_) {
      // The wanted position's layer is exact for it; the rest of that layer is not needed.
      found_ = true;
      ++maxDepth_;
      layerSizes_.push_back(nextPositions_);
      return finish();
    }
    // A layer narrower than a check's count still sees a stop at its end.
    if (!full_ && stop.stop_requested()) {
      cancelled_ = true;
      full_ = true;
    }
    if (full_ || !fitsBudget(0)) return finish();  // layers up to maxDepth_ are exact, the next partial
    if (next_.empty()) break;
    ++maxDepth_;
    layerSizes_.push_back(nextPositions_);
    nextPositions_ = 0;
    cur_.swap(next_);
    left_ = cur_.front().cells();
    sinceCheck_ = 0;
  }
  complete_ = true;
  return finish();
}

}  // namespace quillon::search
