/** @file LineBoard.hpp The line-drawing rules as a pure model: touches in, grid text and links out. */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::line {

/// One drawn segment between two neighbouring cells, named "Line<from>-<to>".
struct Link {
  int from = 0;
  int to = 0;
  int colour = 0;  ///< 0..15, the colour of the letter the drag started on
  [[nodiscard]] std::string name() const;
  friend bool operator==(const Link&, const Link&) = default;
};

/// Summary of the grid after a stroke: joined lines, end points, empty cells.
struct LineSummary {
  int lines = 0;      ///< joined lines
  int endPoints = 0;  ///< cells holding an end point
  int empties = 0;    ///< "#" cells
  int moves = 0;
  [[nodiscard]] bool solved() const noexcept { return 2 * lines == endPoints && empties == 0; }
  /// "lines:L/P     moves: M" as the summary label shows it.
  [[nodiscard]] std::string text() const;
};

/// The drawing state and operations shared by the editors and the pack player. The links
/// are kept in creation order; every search ("the first link leaving a cell") walks them in
/// that order, which is the order a scene query by tag returns them.
///
/// Letters without a colour (the editor's items other than B, D, H, L, b, d, h, l) have no
/// colour tag and no link template, so the rules cannot draw through them: a drag neither
/// starts on nor enters such a cell, and the summary counts them neither as end points nor
/// as empty cells. A grid holding such an item is thus solved once the coloured cells are.
class LineBoard {
 public:
  using LinkEvent = std::function<void(const Link&)>;

  LineBoard() = default;
  explicit LineBoard(std::string grid);

  /// Replace the grid (links and drag state are dropped, `Moves` kept).
  void reset(std::string grid);

  /// Scene mirrors: called after a link is added to / removed from the model.
  void onLinkAdded(LinkEvent handler) { added_ = std::move(handler); }
  void onLinkRemoved(LinkEvent handler) { removed_ = std::move(handler); }

  // Touch handling; `cell` is the cell under the pointer, `objectName` the object the
  // query hit there (kept for the diagnostic labels). Cells outside the grid are ignored.
  void touchBegan(int cell);
  void touchMoved(int cell, std::string_view objectName);
  /// Ends the drag; returns the summary `checkLevelCompleted` computes.
  LineSummary touchEnded();

  // The named operations of the rules (public: tests and components call them).
  [[nodiscard]] std::vector<Link> getLines(int position) const;
  void drawLine();
  void deleteAllLine(int position);
  void deleteLine(int startPosition);
  void deletePreviousLine(int position);
  [[nodiscard]] bool checkIfStartObjectEnds() const;
  /// Follows the chain of `colour`'s links leaving `currentPosition`: 1 when it reaches the
  /// other cell holding the origin's letter.
  [[nodiscard]] int checkConnect(int originalPosition, int currentPosition, int colour) const;
  /// As checkConnect, but the first link's to-cell counts whenever its letter is the origin's.
  [[nodiscard]] int checkMove(int originalPosition, int currentPosition, int colour) const;
  [[nodiscard]] int checkLineCompleted() const;
  [[nodiscard]] LineSummary summary() const;

  /// Editor placement: put a letter (or "#") into the grid text.
  void setCell(int cell, char value);

  /// Every character followed by "," (the diagnostic grid label).
  [[nodiscard]] std::string gameDataText() const;

  [[nodiscard]] const std::string& gameData() const noexcept { return grid_; }
  [[nodiscard]] int dimension() const noexcept { return dimension_; }
  [[nodiscard]] const std::vector<Link>& links() const noexcept { return links_; }
  [[nodiscard]] bool hasLink(int from, int to) const;
  [[nodiscard]] int moves() const noexcept { return moves_; }
  void setMoves(int moves) noexcept { moves_ = moves; }

  // Drag state, readable for labels and snapshots.
  [[nodiscard]] int originalNumber() const noexcept { return originalNumber_; }
  [[nodiscard]] bool hasStart() const noexcept { return hasStart_; }
  [[nodiscard]] bool hasEnd() const noexcept { return hasEnd_; }
  [[nodiscard]] int startNumber() const noexcept { return startNumber_; }
  [[nodiscard]] int endNumber() const noexcept { return endNumber_; }
  [[nodiscard]] char startValue() const noexcept { return startValue_; }
  [[nodiscard]] const std::string& startObjectName() const noexcept { return startObjectName_; }
  [[nodiscard]] const std::string& endObjectName() const noexcept { return endObjectName_; }
  [[nodiscard]] bool isEnd() const noexcept { return isEnd_; }

 private:
  [[nodiscard]] bool inGrid(int cell) const noexcept;
  [[nodiscard]] bool neighbours(int a, int b) const noexcept;
  [[nodiscard]] std::optional<std::size_t> firstLeaving(int cell, int colour) const;
  [[nodiscard]] std::optional<std::size_t> firstEntering(int cell, int colour) const;
  [[nodiscard]] std::optional<int> colourAt(int cell) const;
  void removeAt(std::size_t index);
  void emptyIfPath(int cell);
  void paintAndDraw(int cell, char ch);
  /// Entry test and cut of a step into `cell` holding `ch`; false when the step must end.
  bool enter(int cell, char ch);

  std::string grid_;
  int dimension_ = 0;
  std::vector<Link> links_;
  int moves_ = 0;

  int originalNumber_ = 0;
  bool hasStart_ = false;  ///< the drag has a start object
  int startNumber_ = 0;
  std::string startObjectName_;
  char startValue_ = '\0';
  bool hasEnd_ = false;  ///< the drag has an end object
  int endNumber_ = 0;    ///< keeps its value after the touch ends
  std::string endObjectName_;
  bool isLoop_ = false;
  bool isEnd_ = false;

  LinkEvent added_;
  LinkEvent removed_;
};

}  // namespace quillon::line
