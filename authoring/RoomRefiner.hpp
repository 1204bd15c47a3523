/** @file Cell-by-cell climbing of one finished room towards a deeper start. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "authoring/Random.hpp"
#include "authoring/RoomGenerator.hpp"

namespace quillon::authoring {

/// A room as the refiner changes it: which cells of a fixed canvas are floor and which hold
/// targets. The canvas keeps a ring of non-floor cells at its edge, so a room can grow in
/// every direction up to the screen's limits.
class RoomCells {
 public:
  /// The floor the figure reaches and the targets of map rows ('.', '*', '+'); boxes are
  /// dropped and the figure's cell becomes plain floor. Nothing, and `error` set, when the
  /// rows are not a closed room with a figure.
  static std::optional<RoomCells> fromRows(const std::vector<std::string>& rows, std::string& error);

  /// Map rows: walls around the floor (walls enclosed by floor stay, walls outside the
  /// outline become spaces), targets, and the figure on the first free floor cell. Cropped to
  /// the floor and its wall ring.
  [[nodiscard]] std::vector<std::string> rows() const;

  /// Whether the room keeps the generator's rules: one stretch of floor, no cell with three
  /// walls around, no 3x4 stretch of open floor unless the shape allows it, floor within the
  /// shape's bounds and 64 cells, `targetCount()` targets on the floor with room to move, and
  /// a map that fits both views of a 16:9 screen.
  [[nodiscard]] bool tidy(const RoomShape& shape) const;

  [[nodiscard]] int targetCount() const noexcept;
  [[nodiscard]] int floorCount() const noexcept;

  /// The same room with one or two random changes: a wall beside the floor opened, a floor
  /// cell walled up, or a target moved (to any free floor cell or next door); with
  /// `targetsMayChange`, sometimes a target added or taken away. The result may be untidy;
  /// callers check tidy().
  [[nodiscard]] RoomCells mutated(Random& random, bool targetsMayChange = false) const;

 private:
  static constexpr int kHeight = 16;  // 14 rows of map at most, plus the edge ring
  static constexpr int kWidth = 26;   // 16/9 x 14 columns at most, plus the edge ring
  static constexpr char kWall = 0, kFloor = 1, kTarget = 2;

  [[nodiscard]] char at(int r, int c) const noexcept {
    return r < 0 || c < 0 || r >= kHeight || c >= kWidth ? kWall : cells_[static_cast<std::size_t>(r * kWidth + c)];
  }
  char& at(int r, int c) noexcept { return cells_[static_cast<std::size_t>(r * kWidth + c)]; }
  [[nodiscard]] bool isFloor(int r, int c) const noexcept { return at(r, c) != kWall; }
  void changeOnce(Random& random, bool targetsMayChange);
  /// The cropped map with every non-floor cell a wall.
  [[nodiscard]] std::vector<std::string> drawn() const;

  std::vector<char> cells_ = std::vector<char>(kHeight * kWidth, kWall);
};

/// What the refiner is asked to do.
struct RefineSettings {
  int goal = 0;        ///< stop once the room's deepest start has this many moves
  int steps = 0;       ///< changes tried at most
  int minTargets = 0;  ///< targets (and so boxes) the room may have; 0: as many as it has
  int maxTargets = 0;
  std::size_t stateBudget = std::size_t{512} << 20;  ///< bytes per backward search
  RoomShape shape{0, 0, 0, 0, 0, 64, false};
};

struct RefineResult {
  std::vector<std::string> rows;  ///< the deepest room found (with a figure cell)
  int depth = -1;                 ///< its deepest start; -1 when the start room was refused
  int steps = 0;                  ///< changes tried
  bool reached = false;           ///< depth >= goal
  std::string error;
};

/// Climbs a room one change at a time (see RoomCells::mutated), keeping a change when the
/// room stays tidy, its backward search finishes within the budget and its deepest start
/// gets no shallower; equal depths are kept too, so the climb wanders over plateaus. Every
/// depth is exact (breadth-first backwards from the solved positions). The same room, settings
/// and seed always give the same climb. `progress(step, depth)` is called after every kept
/// change; returning false stops the climb.
[[nodiscard]] RefineResult refineRoom(const std::vector<std::string>& rows, const RefineSettings& settings,
                                      std::uint64_t seed, const std::function<bool(int, int)>& progress = {});

}  // namespace quillon::authoring
