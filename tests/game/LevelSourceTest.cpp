/** @file The two level sources on their own: the built-in packs' table and record, an own collection's proof and stars.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "game/CollectionLevelSource.hpp"
#include "game/PackLevelSource.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"

namespace quillon {
namespace {

// Fixture for the built-in packs: levels 12 and 750 have a best count in the table and level 13 is
// locked. The arrays are indexed by level number minus one, so level 12 sits at index 11.
class PackLevelSourceTest : public ::testing::Test {
 protected:
  PackLevelSourceTest() {
    bestMoves.fill(0);
    bestMoves[11] = 20;               // level 12
    bestMoves[749] = 40;              // level 750
    record.levelBestSteps2[12] = -1;  // level 13 locked
  }
  ChallengeData record;
  PackLevelSource::LevelArray bestMoves{};
  // Built before the constructor body fills the table, so the source has to see later writes to
  // these arrays. It must also stay declared after them, because members are initialised in
  // declaration order.
  PackLevelSource source{record.levelBestSteps2, record.levelStars2, bestMoves};
};

TEST_F(PackLevelSourceTest, TheTableGivesTheBestAndTheNamesFollowThePacks) {
  EXPECT_EQ(source.levelCount(), 750);
  EXPECT_EQ(source.bestMoveToBeat(12), 20);
  EXPECT_EQ(source.bestKind(12), LevelSource::BestKind::Proved);
  // Levels 0 and 751 lie just outside the table (they would be indices -1 and 750) and read as 0,
  // meaning no best count.
  EXPECT_EQ(source.bestMoveToBeat(0), 0);
  EXPECT_EQ(source.bestMoveToBeat(751), 0);
  EXPECT_EQ(source.levelFileName(12), "Entrance-12");
  // Names count within a pack of 150 levels: 750 is 4 * 150 + 150, the last level of the fifth
  // pack. A number outside the packs falls back to a plain name.
  EXPECT_EQ(source.levelFileName(750), "Extreme-150");
  EXPECT_EQ(source.levelFileName(751), "level-751");
  EXPECT_EQ(source.levelAfter(12), 13);
  EXPECT_EQ(source.levelAfter(750), 1);
  EXPECT_EQ(source.levelToStart(12), 12);
  EXPECT_EQ(source.title(12), "L12");
  EXPECT_TRUE(source.offersAutoSolve());
}

TEST_F(PackLevelSourceTest, ACompletionFillsTheEntryOpensTheNextLevelAndEarnsTheBonusOnce) {
  EXPECT_EQ(source.playerStars(12), -1);
  EXPECT_EQ(source.playerBestSteps(13), 0) << "a locked level reads as unsolved";
  // Stars and bonus have different limits: 21 / 20 = 1.05 still earns three stars, while the bonus
  // needs 20 steps or fewer.
  const auto first = source.recordCompletion(12, 21, false);
  EXPECT_TRUE(first.recorded);
  EXPECT_FALSE(first.bonusDiamond) << "one step over the best";
  EXPECT_EQ(record.levelBestSteps2[11], 21);
  EXPECT_EQ(record.levelStars2[11], 3);
  // Index 12 is level 13, which moves from -1 (locked) to 0 (open, unsolved).
  EXPECT_EQ(record.levelBestSteps2[12], 0) << "the next level opens";
  EXPECT_EQ(source.playerBestSteps(12), 21);
  EXPECT_EQ(source.playerStars(12), 3);
  // The latest completion replaces the entry, even a worse one.
  source.recordCompletion(12, 29, false);
  EXPECT_EQ(source.playerBestSteps(12), 29);
  // 29 / 20 = 1.45, past the 1.4 that still gives one star.
  EXPECT_EQ(source.playerStars(12), 0);

  EXPECT_TRUE(source.recordCompletion(750, 40, false).bonusDiamond);
  EXPECT_FALSE(source.recordCompletion(749, 1, true).bonusDiamond) << "a playback earns no bonus";
}

TEST_F(PackLevelSourceTest, ALevelNoPackHoldsIsNotRecorded) {
  // The whole record is compared afterwards, so a stray write to a neighbouring entry, such as
  // opening level 1 after "level 0", would show as well.
  const ChallengeData before = record;
  engine::Log::SetMuted(true);
  EXPECT_FALSE(source.recordCompletion(0, 5, false).recorded);
  EXPECT_FALSE(source.recordCompletion(751, 5, false).recorded);
  engine::Log::SetMuted(false);
  EXPECT_EQ(record, before);
}

// Two playable levels and, between them, one without a figure.
constexpr const char* kTwoLevels =
    "#####\n#@$.#\n#####\nTitle: One push\n\n#####\n# $.#\n#####\n\n"
    "#######\n#@ $ .#\n#######\nTitle: Walk then push\n";

// Fixture for an own collection. The directory name holds the test name and the process id, so
// tests running in parallel don't share records; the language is fixed because titles and best
// texts are compared in English.
class CollectionLevelSourceTest : public ::testing::Test {
 protected:
  CollectionLevelSourceTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data = std::filesystem::temp_directory_path() /
           ("quillon-source-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Application::SetLanguageOverride("en");
  }
  ~CollectionLevelSourceTest() override {
    engine::Application::SetLanguageOverride("");
    std::filesystem::remove_all(data);
  }
  std::filesystem::path data;
  // Shared with the source below, so a test can put records and proofs straight into the
  // collection and read the outcome through the source. It must be declared before the source.
  std::shared_ptr<OwnCollection> own = std::make_shared<OwnCollection>(OwnCollection::fromText("mine", kTwoLevels));
  CollectionLevelSource source{own};
};

TEST_F(CollectionLevelSourceTest, TheFileGivesTheLevelsTheirTitlesAndOrder) {
  ASSERT_EQ(source.levelCount(), 2);
  EXPECT_EQ(source.title(2), "2/2 Walk then push (1 skipped, see log)");
  EXPECT_EQ(source.levelFileName(2), "mine-2");
  EXPECT_EQ(source.levelAfter(1), 2);
  EXPECT_EQ(source.levelAfter(2), 1);
  // With level 1 solved, the out-of-range 9 leads to level 2, whereas a valid number is kept even
  // if that level is already solved.
  own->record(1, 1);
  EXPECT_EQ(source.levelToStart(9), 2) << "a stale number starts the first unsolved level";
  EXPECT_EQ(source.levelToStart(1), 1);
  ASSERT_TRUE(source.packText(1).has_value());
  EXPECT_NE(source.packText(1)->find("#@$.#\n"), std::string::npos);
  EXPECT_FALSE(source.packText(3).has_value());
  EXPECT_FALSE(source.offersAutoSolve());
}

TEST_F(CollectionLevelSourceTest, BeforeItsProofALevelEarnsNoStarsOnAGuess) {
  EXPECT_EQ(source.bestKind(2), LevelSource::BestKind::NotProvedYet);
  // The steps are recorded although no best is known; the stars stay at -1, which means no score,
  // as opposed to a score of 0.
  const auto done = source.recordCompletion(2, 3, false);
  EXPECT_TRUE(done.recorded);
  EXPECT_FALSE(done.bonusDiamond);
  EXPECT_EQ(source.playerBestSteps(2), 3);
  EXPECT_EQ(source.bestMoveToBeat(2), 0);
  EXPECT_EQ(source.playerStars(2), -1);
  EXPECT_EQ(UI_Level::bestText(source, 2), "best: not proved yet");
}

TEST_F(CollectionLevelSourceTest, AProvedBestMeasuresEveryCompletionAndTheRecordOfEarlierOnes) {
  own->record(2, 5);
  own->recordProof(2, 3);
  source.levelStarted(2);
  // 5 / 3 is about 1.67, beyond the one-star limit of 1.4.
  EXPECT_EQ(source.playerStars(2), 0) << "the earlier five against the proved three";
  source.recordCompletion(2, 4, false);
  EXPECT_EQ(source.playerStars(2), 1);  // 4/3
  EXPECT_EQ(source.playerBestSteps(2), 4);
  EXPECT_EQ(source.bestMoveToBeat(2), 3);
  EXPECT_EQ(UI_Level::bestText(source, 2), "3");
  source.levelStarted(2);
  source.recordCompletion(2, 3, false);
  EXPECT_EQ(source.playerStars(2), 3);
}

TEST_F(CollectionLevelSourceTest, WithoutAProofThePlayersOwnBestStandsIn) {
  // An empty proof says that the search ended without an answer, which is a different state from
  // not proved yet and lets the player's own best be used.
  own->recordProof(2, std::nullopt);
  EXPECT_EQ(source.bestKind(2), LevelSource::BestKind::PlayerOnly);
  source.recordCompletion(2, 7, false);
  EXPECT_EQ(source.playerStars(2), 3) << "the first completion is the best known";
  source.levelStarted(2);
  // 10 / 7 is about 1.43, just over the one-star limit. The collection keeps the lower count of 7,
  // unlike the packs' record, where the latest completion replaces the entry.
  source.recordCompletion(2, 10, false);
  EXPECT_EQ(source.playerStars(2), 0);  // 10 against the kept 7
  EXPECT_EQ(source.bestMoveToBeat(2), 7);
  EXPECT_EQ(UI_Level::bestText(source, 2), "7 (your best, not proved)");
}

TEST_F(CollectionLevelSourceTest, TheRecordKeepsTheProofsAndReadsTheFirstFormat) {
  own->record(1, 4);
  own->recordProof(1, 1);
  own->recordProof(2, std::nullopt);
  source.saveRecord(data);
  {
    std::ifstream in(own->recordPath(data));
    std::stringstream text;
    text << in.rdbuf();
    // After the header, each line holds level, best steps and proof: level 2 is unsolved (0) and
    // its search found nothing (-).
    EXPECT_EQ(text.str(), "quillon-collection-record 2\n1 4 1\n2 0 -\n");
  }
  // The same text under another name finds the same record, since the record follows the content
  // of the collection and not its name.
  auto again = std::make_shared<OwnCollection>(OwnCollection::fromText("again", kTwoLevels));
  CollectionLevelSource reread{again};
  reread.loadRecord(data);
  EXPECT_EQ(again->bestSteps(1), 4);
  EXPECT_EQ(again->provedBest(1), 1);
  EXPECT_EQ(again->proof(2), OwnCollection::Proof::NoneFound);

  // A record of the first format: solved levels only, nothing proved yet.
  std::ofstream(own->recordPath(data), std::ios::trunc) << "quillon-collection-record 1\n2 6\n";
  // Loading replaces what is in memory: level 1 drops from 4 steps back to 0, and level 2 loses
  // its "none found" state.
  reread.loadRecord(data);
  EXPECT_EQ(again->bestSteps(2), 6);
  EXPECT_EQ(again->bestSteps(1), 0);
  EXPECT_EQ(again->proof(1), OwnCollection::Proof::NotYet);
  EXPECT_EQ(again->proof(2), OwnCollection::Proof::NotYet);
}

TEST_F(CollectionLevelSourceTest, ARecordWithABadProofIsKeptAsideWhole) {
  engine::Log::SetMuted(true);
  // In turn: a proof that is no number, a missing proof, a proof of 0, a surplus field, and a
  // first-format line with 0 steps. The valid 4 beside a bad proof must not be taken over either.
  for (const char* bad : {"quillon-collection-record 2\n1 4 x\n", "quillon-collection-record 2\n1 4\n",
                          "quillon-collection-record 2\n1 4 0\n", "quillon-collection-record 2\n1 4 3 9\n",
                          "quillon-collection-record 1\n1 0\n"}) {
    SCOPED_TRACE(bad);
    std::filesystem::create_directories(own->recordPath(data).parent_path());
    std::ofstream(own->recordPath(data), std::ios::trunc) << bad;
    own->load(data);
    EXPECT_EQ(own->bestSteps(1), 0);
    EXPECT_EQ(own->proof(1), OwnCollection::Proof::NotYet);
    auto aside = own->recordPath(data);
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    // Removed so that the next round's check cannot pass on the file this round set aside.
    std::filesystem::remove(aside);
  }
  engine::Log::SetMuted(false);
}

}  // namespace
}  // namespace quillon
