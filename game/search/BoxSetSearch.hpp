/** @file Exact move distances from the solved positions of a small room, one record a box set. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/StopToken.hpp"
#include "engine/ThreadTeam.hpp"
#include "game/search/BackwardLayers.hpp"
#include "game/search/PullMasks.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// The breadth-first search of BackwardSearch (walks and pulls from every solved position, in
/// moves), kept a box set at a time: for each box set reached, one record holds the box set,
/// the cells of the figure reached with it and each one's depth (a base depth and a byte a
/// cell). A layer is a list of records, each with the cells at exactly that depth. The walks
/// of a layer's cells are bit operations on the record at hand (neighbours of the cells, less
/// the boxes and the cells reached: no look-up), and so is finding which of them can pull
/// (PullMasks); only a pull, which changes the box set, looks a record up. The figure's cells are a 64-bit set, so it
/// takes rooms of at most 64 floor cells (fits()).
///
/// Why the depths are exact: a layer is expanded whole before the next, each position is
/// marked reached when first found and given the depth of the layer being built, and a walk
/// and a pull each cost one move, so a position's depth is the layer in which breadth-first
/// order first meets it, as with one table entry a position.
class BoxSetSearch final : public BackwardLayers {
 public:
  /// A cell's byte when its depth is kept in the map.
  static constexpr std::uint8_t kFar = 0xFF;
  /// The most parts a search splits into.
  static constexpr int kMostParts = 8;

  /// Whether the search takes this room: at most 64 floor cells.
  [[nodiscard]] static bool fits(const SearchGrid& grid) noexcept { return grid.size() <= SearchGrid::kMaxCells; }

  /// A search of `grid` (which must fit()) within `byteBudget` bytes: records, their index
  /// and the layers together. A cell reached `farFrom` or more moves after its box set's first
  /// cell keeps its depth in a map instead of its byte (at most 255; lower only to test that
  /// way on small rooms).
  ///
  /// With `parts` over 1 (at most kMostParts) the records are split by their box set's hash
  /// into that many parts, each with its own index and layers, so that a team of threads can
  /// expand a layer together (runOn()): each part expands its own entries, its walks stay in
  /// it and a pull into another part's box set waits in a list until every part has expanded
  /// its share of the round; then each part takes in the pulls sent to it. The depths are the
  /// same for any number of parts (a layer's positions all get its depth, whatever the order);
  /// what differs is that a slice there ends on a round, not on a position, and that each part
  /// keeps to its share of the budget (the hash spreads the box sets evenly, so a search in
  /// parts gives up a little before one in one piece would, never over the budget).
  BoxSetSearch(const SearchGrid& grid, std::size_t byteBudget, std::uint32_t farFrom = kFar, int parts = 1);

  /// The team whose members expand the parts of a wide layer from the next call on, member
  /// by member (nullptr: the calling thread alone, as before any call). The team must stay
  /// until it is replaced or the search is over.
  void runOn(engine::ThreadTeam* team) noexcept { team_ = team; }
  [[nodiscard]] int parts() const noexcept { return static_cast<int>(parts_.size()); }

  bool runSlice(std::size_t nodes, engine::StopToken stop = {}) override;
  bool runUntil(State wanted, engine::StopToken stop = {}) override;

  [[nodiscard]] int depth(State s) const noexcept override;
  [[nodiscard]] std::size_t states() const noexcept override;
  [[nodiscard]] std::size_t bytes() const noexcept override;
  /// Bounds what the search keeps once it is over (records, index, far depths) to `bytes`;
  /// the byte budget still counts the layers beside it. The hint table keeps to its share so
  /// that a forward search beside it has the rest.
  void keepWithin(std::size_t bytes) noexcept { keptBudget_ = bytes; }
  [[nodiscard]] std::size_t frontierBytes() const noexcept override;

 private:
  // A record, then the cells reached at exactly the layer's depth (in two halves: 12 bytes).
  struct Entry {
    std::uint32_t id, lo, hi;
    [[nodiscard]] std::uint64_t cells() const noexcept { return std::uint64_t{hi} << 32 | lo; }
  };
  // A pull into a box set of another part: the box set after it and the figure's cell.
  struct Pull {
    std::uint64_t boxes;
    std::uint32_t to;
  };
  // A record in two parts, in blocks of an arena by id. Its head, two words: the box set and
  // the figure's cells reached, four heads a cache line, which is all a pull that finds its
  // cell reached reads. Its depths: one word with the base depth (16 bits), the depth + 1 of
  // the layer being built that lists it (16 bits) and its place in that list (32 bits), so
  // that every cell it gets at one depth joins one entry (the walks and pulls of a box set then
  // come once a layer, not once a reach); then one byte a floor cell, its depth less the base
  // (kFar when that did not fit: then in far), read only for a cell newly reached and by
  // depth(). Depths stop at kMaxDepth (a deeper layer ends the search as over its budget).
  static constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;
  static constexpr int kBlockBits = 14;  // records a block of the arena, as a power of two
  static constexpr int kSegmentBits = 8;
  static constexpr std::uint32_t kMaxDepth = 0xFFFE;
  [[nodiscard]] static std::uint32_t baseOf(std::uint64_t word) noexcept { return word & 0xFFFFu; }
  [[nodiscard]] static std::uint32_t listedAt(std::uint64_t word) noexcept { return (word >> 16) & 0xFFFFu; }
  [[nodiscard]] static std::uint64_t hash(std::uint64_t boxes) noexcept;

  // The index from box set to record, in segments of linear probing, each growing on its own:
  // a slot holds the low 32 bits of the box set's hash (its home) above the record's id + 1.
  struct Segment {
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
  };
  // One part: the records of the box sets whose hash falls to it, their index and layers. Only
  // the thread expanding a part reads or writes it, but for the lists of pulls into others.
  struct Part {
    std::size_t index = 0;  // in parts_
    std::vector<std::unique_ptr<std::uint64_t[]>> heads, depths;
    std::size_t records = 0;
    std::vector<Segment> segments;
    std::size_t slots = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> far;  // record id * 64 + cell -> depth
    std::deque<Entry> cur, next;
    std::uint64_t left = 0;  // cells of cur.front() whose pulls are still to come
    std::size_t sinceCheck = 0;
    std::size_t positions = 0;
    std::size_t nextPositions = 0;
    bool full = false, hit = false, stopped = false;
    std::vector<std::vector<Pull>> out;  // by part: pulls into its box sets, this round
    std::size_t outBytes = 0;            // what the lists in out hold, as of the last count

    [[nodiscard]] std::uint64_t* record(std::uint32_t id) const noexcept {
      return heads[id >> kBlockBits].get() + (id & ((1u << kBlockBits) - 1)) * 2;
    }
    [[nodiscard]] std::uint64_t* depthsOf(std::uint32_t id, std::size_t stride) const noexcept {
      return depths[id >> kBlockBits].get() + (id & ((1u << kBlockBits) - 1)) * stride;
    }
    // The record of a box set of hash `h`, or kNoRecord.
    [[nodiscard]] std::uint32_t find(std::uint64_t boxes, std::uint64_t h) const noexcept;
    void prefetchSlot(std::uint64_t h) const noexcept;
    [[nodiscard]] std::size_t bytes(std::size_t stride) const noexcept;
    [[nodiscard]] std::size_t frontierBytes() const noexcept;
  };

  [[nodiscard]] static std::uint8_t* offsets(std::uint64_t* d) noexcept {
    return reinterpret_cast<std::uint8_t*>(d + 1);
  }
  [[nodiscard]] static const std::uint8_t* offsets(const std::uint64_t* d) noexcept {
    return reinterpret_cast<const std::uint8_t*>(d + 1);
  }
  [[nodiscard]] std::size_t partOf(std::uint64_t h) const noexcept {
    return parts_.size() == 1 ? 0 : static_cast<std::uint32_t>(h >> 32) % parts_.size();
  }
  // The record of a box set, made at depth `at` when new; kNoRecord when the budget refuses.
  std::uint32_t findOrAdd(Part& p, std::uint64_t boxes, std::uint64_t h, std::uint32_t at);
  // Marks `cells` of record `id` reached at depth `at` and lists them for the next layer.
  void reach(Part& p, std::uint32_t id, std::uint64_t cells, std::uint32_t at);
  // Whether `more` bytes fit beside what part `p` holds, within its share of the budget.
  [[nodiscard]] bool fitsBudget(const Part& p, std::size_t more) const noexcept;
  // Counts what `p`'s lists of pulls hold: only while it expands (in a round's second half the
  // other parts empty them).
  static void countOut(Part& p) noexcept;
  void seed();
  // One run of part `p`'s layer: at most `nodes` positions; returns how many it expanded.
  std::size_t expandRun(Part& p, std::size_t nodes, std::uint32_t at, engine::StopToken stop);
  // A round of every part: each expands at most `quota` positions, then takes in the pulls
  // sent to it; returns the positions expanded.
  std::size_t round(std::size_t quota, std::uint32_t at, engine::StopToken stop);
  void takeIn(Part& p, std::uint32_t at);
  bool advance(std::size_t nodes, engine::StopToken stop);
  bool finish();

  std::size_t budget_;
  std::size_t keptBudget_ = std::numeric_limits<std::size_t>::max();
  std::uint32_t farFrom_;
  std::size_t stride_;  // words of a record's depths
  std::vector<std::uint64_t> around_;
  PullMasks pulls_;
  std::vector<std::unique_ptr<Part>> parts_;
  engine::ThreadTeam* team_ = nullptr;

  std::optional<State> wanted_;
  bool seeded_ = false;
  bool full_ = false;
  bool hit_ = false;
  bool over_ = false;
};

}  // namespace quillon::search
