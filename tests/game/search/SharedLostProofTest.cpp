/** @file The lost-position proof the hint and the warning share: its tables built once by whoever asks, in slices or
 * on threads, and a kept verdict found for its own position only. */
#include <thread>

#include <gtest/gtest.h>

#include "game/search/Hint.hpp"
#include "game/search/HintAsk.hpp"
#include "game/search/SharedLostProof.hpp"

namespace quillon::search {
namespace {

using rules::Board;
using V = LostProof::Verdict;

// Four boxes no group of three gives away, a push from a solvable start: only a search
// proves it lost.
const Board kStart = Board::parse({"#######", "#...$ #", "#   $ #", "# @$  #", "#  $. #", "#######"});

Board after(Board b, const char* moves) {
  EXPECT_TRUE(b.play(moves)) << moves;
  return b;
}

TEST(SharedLostProof, TheTablesAreTheProofsOwnWhoeverBuildsThem) {
  const LostProof whole(kStart);
  const Board lost = after(kStart, "R");
  for (const std::size_t slice : {std::size_t{1}, std::size_t{500}, SharedLostProof::kWhole}) {
    SharedLostProof shared(kStart);
    std::shared_ptr<const LostProof> built;
    int calls = 0;
    while (!(built = shared.build(slice))) {
      EXPECT_FALSE(shared.ready());
      ++calls;
    }
    EXPECT_EQ(shared.ready(), built);
    EXPECT_EQ(shared.build(1), built);  // built once: every later call has it at once
    EXPECT_TRUE(built->hasTables());
    EXPECT_EQ(built->prove(*built->stateOf(lost), 4096), whole.prove(*whole.stateOf(lost), 4096));
    EXPECT_EQ(calls > 0, slice != SharedLostProof::kWhole);
  }
  // Two threads at once: one build, the same proof for both.
  SharedLostProof shared(kStart);
  std::shared_ptr<const LostProof> a, b;
  {
    std::jthread one([&] { a = shared.build(SharedLostProof::kWhole); });
    std::jthread two([&] { b = shared.build(SharedLostProof::kWhole); });
  }
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
}

// A verdict is planted here that the proof would never reach (a solvable board called lost)
// so that the test sees where it is used: for the position it was kept for, and no other.
TEST(SharedLostProof, AKeptVerdictIsFoundForItsOwnPositionOnly) {
  SharedLostProof shared(kStart);
  const auto proof = shared.build(SharedLostProof::kWhole);
  const Board start = kStart;
  shared.keep(*proof, *proof->stateOf(start), {V::Lost});
  struct Case {
    const char* name;
    Board board;
    bool found;
  } cases[] = {
      {"the same board", start, true},
      {"a walk away: the figure's region is the same", after(start, "lu"), true},
      {"a box pushed", after(start, "R"), false},
      {"the figure in the region beyond the boxes",
       Board::parse({"#######", "#...$ #", "#   $ #", "#  $ @#", "#  $. #", "#######"}), false},
  };
  for (const auto& c : cases) {
    const auto known = shared.find(*proof, *proof->stateOf(c.board));
    EXPECT_EQ(known.has_value(), c.found) << c.name;
  }
  Hint sharing;
  sharing.useLostProof(std::shared_ptr<SharedLostProof>(&shared, [](SharedLostProof*) {}));
  EXPECT_EQ(sharing.ask(start).verdict, HintAnswer::Verdict::Unsolvable);              // the planted verdict
  EXPECT_EQ(sharing.ask(after(start, "R")).verdict, HintAnswer::Verdict::Unsolvable);  // proved: it is lost
  EXPECT_EQ(sharing.ask(after(start, "dR")).verdict, HintAnswer::Verdict::Solvable);
  // A proof of another room (the same walls, a target elsewhere) finds nothing kept here.
  const Board otherRoom = Board::parse({"#######", "#.. $ #", "#   $.#", "# @$  #", "#  $. #", "#######"});
  const LostProof other(otherRoom);
  EXPECT_FALSE(shared.find(other, *other.stateOf(otherRoom)));
  // A settled verdict stays; an Unknown gives way to a longer search and to a settled one.
  const State pushed = *proof->stateOf(after(start, "dRu"));
  shared.keep(*proof, pushed, {V::Unknown, 100});
  shared.keep(*proof, pushed, {V::Unknown, 50});
  EXPECT_EQ(shared.find(*proof, pushed)->searched, 100u);
  shared.keep(*proof, pushed, {V::Lost});
  shared.keep(*proof, pushed, {V::Unknown, 1000});
  EXPECT_EQ(shared.find(*proof, pushed)->verdict, V::Lost);
}

}  // namespace
}  // namespace quillon::search
