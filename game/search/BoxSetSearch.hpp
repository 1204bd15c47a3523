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

  /// Whether the search takes this room: at most 64 floor cells.
  [[nodiscard]] static bool fits(const SearchGrid& grid) noexcept { return grid.size() <= SearchGrid::kMaxCells; }

  /// A search of `grid` (which must fit()) within `byteBudget` bytes: records, their index
  /// and the layers together. A cell reached `farFrom` or more moves after its box set's first
  /// cell keeps its depth in a map instead of its byte (at most 255; lower only to test that
  /// way on small rooms).
  BoxSetSearch(const SearchGrid& grid, std::size_t byteBudget, std::uint32_t farFrom = kFar);

  bool runSlice(std::size_t nodes, engine::StopToken stop = {}) override;
  bool runUntil(State wanted, engine::StopToken stop = {}) override;

  [[nodiscard]] int depth(State s) const noexcept override;
  [[nodiscard]] std::size_t states() const noexcept override { return positions_; }
  [[nodiscard]] std::size_t bytes() const noexcept override;
  /// Bounds what the search keeps once it is over (records, index, far depths) to `bytes`;
  /// the byte budget still counts the layers beside it. The hint table keeps to its share so
  /// that a forward search beside it has the rest.
  void keepWithin(std::size_t bytes) noexcept { keptBudget_ = bytes; }
  [[nodiscard]] std::size_t frontierBytes() const noexcept override {
    return (cur_.size() + next_.size()) * sizeof(Entry);
  }

 private:
  // A record, then the cells reached at exactly the layer's depth (in two halves: 12 bytes).
  struct Entry {
    std::uint32_t id, lo, hi;
    [[nodiscard]] std::uint64_t cells() const noexcept { return std::uint64_t{hi} << 32 | lo; }
  };
  // A record in two parts, in blocks of an arena by id. Its head, two words: the box set and
  // the figure's cells reached, four heads a cache line, which is all a pull that finds its
  // cell reached reads. Its depths: one word with the base depth (16 bits), the depth + 1 of
  // the layer being built that lists it (16 bits) and its place in that list (32 bits), so
  // that every cell it gets at one depth joins one entry (the walks and pulls of a box set then
  // come once a layer, not once a reach); then one byte a floor cell, its depth less the base
  // (kFar when that did not fit: then in far_), read only for a cell newly reached and by
  // depth(). Depths stop at kMaxDepth (a deeper layer ends the search as over its budget).
  static constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;
  static constexpr int kBlockBits = 14;  // records a block of the arena, as a power of two
  static constexpr int kSegmentBits = 8;
  static constexpr std::uint32_t kMaxDepth = 0xFFFE;
  [[nodiscard]] static std::uint32_t baseOf(std::uint64_t word) noexcept { return word & 0xFFFFu; }
  [[nodiscard]] static std::uint32_t listedAt(std::uint64_t word) noexcept { return (word >> 16) & 0xFFFFu; }

  [[nodiscard]] std::uint64_t* record(std::uint32_t id) const noexcept {
    return heads_[id >> kBlockBits].get() + (id & ((1u << kBlockBits) - 1)) * 2;
  }
  [[nodiscard]] std::uint64_t* depths(std::uint32_t id) const noexcept {
    return depths_[id >> kBlockBits].get() + (id & ((1u << kBlockBits) - 1)) * stride_;
  }
  [[nodiscard]] static std::uint8_t* offsets(std::uint64_t* d) noexcept {
    return reinterpret_cast<std::uint8_t*>(d + 1);
  }
  [[nodiscard]] static const std::uint8_t* offsets(const std::uint64_t* d) noexcept {
    return reinterpret_cast<const std::uint8_t*>(d + 1);
  }
  [[nodiscard]] static std::uint64_t hash(std::uint64_t boxes) noexcept;
  // The record of a box set, or kNoRecord.
  [[nodiscard]] std::uint32_t find(std::uint64_t boxes) const noexcept;
  // The record of a box set, made at depth `at` when new; kNoRecord when the budget refuses.
  std::uint32_t findOrAdd(std::uint64_t boxes, std::uint32_t at);
  void prefetchSlot(std::uint64_t boxes) const noexcept;
  // Marks `cells` of record `id` reached at depth `at` and lists them for the next layer.
  void reach(std::uint32_t id, std::uint64_t cells, std::uint32_t at);
  [[nodiscard]] bool fitsBudget(std::size_t more) const noexcept;
  void seed();
  bool advance(std::size_t nodes, engine::StopToken stop);
  bool finish();

  std::size_t budget_;
  std::size_t keptBudget_ = std::numeric_limits<std::size_t>::max();
  std::uint32_t farFrom_;
  std::size_t stride_;  // words of a record's depths
  std::vector<std::uint64_t> around_;
  PullMasks pulls_;
  std::vector<std::unique_ptr<std::uint64_t[]>> heads_, depths_;
  std::size_t records_ = 0;
  // The index from box set to record, in segments of linear probing, each growing on its own:
  // a slot holds the low 32 bits of the box set's hash (its home) above the record's id + 1.
  struct Segment {
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
  };
  std::vector<Segment> segments_;
  std::size_t slots_ = 0;
  std::unordered_map<std::uint64_t, std::uint32_t> far_;  // record id * 64 + cell -> depth

  std::deque<Entry> cur_, next_;
  std::uint64_t left_ = 0;  // cells of cur_.front() whose pulls are still to come
  std::optional<State> wanted_;
  bool seeded_ = false;
  bool full_ = false;
  bool hit_ = false;
  bool over_ = false;
  std::size_t sinceCheck_ = 0;
  std::size_t positions_ = 0;
  std::size_t nextPositions_ = 0;
};

}  // namespace quillon::search
