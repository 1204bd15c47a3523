/** @file The search that proves a position lost, a bounded number of positions at a time. */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/StopToken.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/SearchGrid.hpp"
#include "game/search/State.hpp"
#include "game/search/StateTable.hpp"

namespace quillon::search {

/// LostProof::prove cut into slices, so that a build without threads can spread it over
/// frames. It searches every position the pushes can reach (the figure's region, not its cell,
/// tells two apart), dropping every push that leaves a lost group; a search that ends without
/// a board whose boxes all stand on targets is a proof. The boxes may be fewer than the
/// targets: a group of boxes that cannot all reach targets alone in the room is lost among all
/// the boxes too, since taking boxes away only frees the figure's way. The proof it reads must
/// outlive it.
class LostSearch {
 public:
  /// Searches from `s`, keeping at most about `maxStates` positions (a position being
  /// expanded when the count reaches it still adds its pushes); room is made for `mostStates`
  /// (at least `maxStates`), the most a later allow() may raise it to.
  LostSearch(const LostProof& proof, State s, std::size_t maxStates, std::size_t mostStates = 0);

  /// Expands at most about `states` more positions; the verdict once it is known. A stop
  /// request ends it with Unknown; so does reaching the cap, which allow() may lift.
  std::optional<LostProof::Verdict> advance(std::size_t states, engine::StopToken stop = {});
  /// After an Unknown for reaching the cap: lets the search go on up to `maxStates` (at most
  /// the room made for), from where it stopped. The verdict is then the one a search made
  /// with that cap from the start gives.
  void allow(std::size_t maxStates);
  /// Whether the last Unknown came from the cap (allow() may go on), not a stop or a full table.
  [[nodiscard]] bool capped() const noexcept { return capped_; }
  /// Positions expanded so far.
  [[nodiscard]] std::size_t expanded() const noexcept { return expanded_; }
  /// The memory a search with room for `mostStates` positions may take.
  [[nodiscard]] static std::size_t bytesFor(std::size_t mostStates) noexcept;

 private:
  // Ends the search with `v`, letting go of what it holds.
  LostProof::Verdict finish(LostProof::Verdict v);

  const LostProof& proof_;
  std::size_t maxStates_;
  std::size_t mostStates_;
  bool capped_ = false;
  std::size_t expanded_ = 0;
  std::optional<LostProof::Verdict> verdict_;
  StateTable seen_;
  std::vector<State> stack_;
  bool full_;  // as many boxes as targets: the assignment bound applies
  std::array<std::uint16_t, SearchGrid::kMaxFloor> dist_{};
};

}  // namespace quillon::search
