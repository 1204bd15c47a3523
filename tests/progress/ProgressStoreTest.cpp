/** @file Tests of the scenes' load and save of the progress record, and what they write to the log. */
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "progress/ChallengeDataCodec.hpp"
#include "progress/ProgressStore.hpp"
#include "tests/progress/FaultyFileOps.hpp"
#include "tests/progress/ForgedSave.hpp"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

int errorLines() {
  int n = 0;
  for (const auto& l : Log::Lines()) n += l.level == LogLevel::Error ? 1 : 0;
  return n;
}

class ProgressStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillon-store-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    Log::Clear();
    Log::SetMuted(true);
  }
  void TearDown() override {
    Log::SetMuted(false);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(ProgressStoreTest, FirstLevelStartWritesTheFreshRecord) {
  const ProgressStore store(dir_);
  const ChallengeData record = store.loadForPlay();
  EXPECT_EQ(record, ChallengeData{});
  std::ifstream in(dir_ / "Quillon.data", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto decoded = ChallengeDataCodec::decode(bytes);
  ASSERT_TRUE(decoded.record.has_value()) << decoded.error;
  EXPECT_EQ(*decoded.record, ChallengeData{});
  EXPECT_EQ(errorLines(), 0);
}

TEST_F(ProgressStoreTest, TheMenusReadWritesNothing) {
  const auto loaded = ProgressStore(dir_).load();
  EXPECT_EQ(loaded.source, SaveFile::Source::Defaults);
  EXPECT_FALSE(fs::exists(dir_ / "Quillon.data"));
  EXPECT_EQ(errorLines(), 0);
}

TEST_F(ProgressStoreTest, SavedChangesAreWhatTheNextLevelStartReads) {
  const ProgressStore store(dir_);
  ChallengeData record = store.loadForPlay();
  record.levelBestSteps2[11] = 40;
  record.levelStars2[11] = 2;
  record.coins = 11;
  ASSERT_TRUE(store.save(record));
  EXPECT_EQ(ProgressStore(dir_).loadForPlay(), record);
  EXPECT_TRUE(Log::Lines().size() <= 1U);  // at most the "no save file yet" line of the first start
}

TEST_F(ProgressStoreTest, ADamagedFileIsReportedAndTheLevelStartRestoresTheLastGoodRecord) {
  const ProgressStore store(dir_);
  const ChallengeData earned = testing::numberedRecord(12);
  ASSERT_TRUE(store.save(earned));
  std::ofstream(dir_ / "Quillon.data", std::ios::binary | std::ios::trunc) << "scribbled over";
  Log::Clear();

  EXPECT_EQ(store.loadForPlay(), earned);
  EXPECT_GE(errorLines(), 2);  // the damaged file, and going on from the backup
  EXPECT_TRUE(Log::Contains("Quillon.data.unreadable-1"));
  EXPECT_EQ(store.load().source, SaveFile::Source::File);  // whole again
}

// The menu moves the damaged file aside but writes nothing; the level start after it must
// still find the player's progress, and not save the fresh record over the backup.
TEST_F(ProgressStoreTest, MenuReadOfADamagedFileThenALevelStartKeepsTheProgress) {
  const ProgressStore store(dir_);
  const ChallengeData earned = testing::numberedRecord(30);
  ASSERT_TRUE(store.save(earned));
  std::ofstream(dir_ / "Quillon.data", std::ios::binary | std::ios::trunc) << "scribbled over";

  EXPECT_EQ(ProgressStore(dir_).load().record, earned);  // the menu
  EXPECT_FALSE(fs::exists(dir_ / "Quillon.data"));
  EXPECT_EQ(store.loadForPlay(), earned);  // the level start
  EXPECT_EQ(store.load().source, SaveFile::Source::File);
  EXPECT_EQ(store.load().record, earned);
}

// Both copies fail to open once (too many open files): the game must not take the defaults for
// the record and save them over it, neither at the level start nor with the next thing earned.
TEST_F(ProgressStoreTest, AFileThatCannotBeOpenedOnceNeverCostsTheRecord) {
  const ChallengeData earned = testing::numberedRecord(21);
  ASSERT_TRUE(SaveFile(dir_).save(earned).ok);  // by an earlier run: nothing of it in memory
  testing::FaultyFileOps faulty;
  faulty.fail(testing::FaultyFileOps::Call::Open, EMFILE, "Quillon.data", 2);
  const ProgressStore store(dir_, faulty.ops());
  Log::Clear();

  ChallengeData played = store.loadForPlay();
  EXPECT_GE(errorLines(), 1);
  played.coins += 1;  // something earned on the stand-in record
  EXPECT_FALSE(store.save(played));
  EXPECT_FALSE(fs::exists(dir_ / "Quillon.data.unreadable-1"));
  EXPECT_EQ(ProgressStore(dir_).load().record, earned);
  EXPECT_EQ(store.loadForPlay(), earned);  // the next level start reads it again
  played = store.loadForPlay();
  played.coins += 1;
  ASSERT_TRUE(store.save(played));  // and saving works again
  EXPECT_EQ(ProgressStore(dir_).load().record.coins, earned.coins + 1);
}

// Once the record has been read in this run, a read that fails later goes on from that copy.
TEST_F(ProgressStoreTest, AFailedReadGoesOnFromTheLastGoodCopyInMemory) {
  const ChallengeData earned = testing::numberedRecord(22);
  ASSERT_TRUE(ProgressStore(dir_).save(earned));
  testing::FaultyFileOps faulty;
  const ProgressStore store(dir_, faulty.ops());
  ASSERT_EQ(store.loadForPlay(), earned);
  faulty.fail(testing::FaultyFileOps::Call::Read, EIO, "Quillon.data", 2);
  ChallengeData played = store.loadForPlay();
  EXPECT_EQ(played, earned);
  played.coins += 5;
  ASSERT_TRUE(store.save(played));
  EXPECT_EQ(ProgressStore(dir_).load().record, played);
}

TEST_F(ProgressStoreTest, AFailedSaveSaysSoInTheLog) {
  std::ofstream(dir_.string() + "-file") << "x";
  const ProgressStore store(fs::path(dir_.string() + "-file") / "data");
  EXPECT_FALSE(store.save(ChallengeData{}));
  EXPECT_EQ(errorLines(), 1);
  fs::remove(dir_.string() + "-file");
}

TEST_F(ProgressStoreTest, DefaultStoreUsesTheApplicationsDataFolder) {
  engine::Application::SetDataPath(dir_);
  EXPECT_EQ(ProgressStore().file().path(), fs::path(dir_.string() + "/Quillon.data"));
}

}  // namespace
}  // namespace quillon
