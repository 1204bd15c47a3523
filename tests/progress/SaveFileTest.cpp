/** @file Tests of the save file on disk: defaults, round trips, damaged files kept, crash safety. */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "progress/ChallengeDataCodec.hpp"
#include "progress/SaveFile.hpp"
#include "tests/progress/ForgedSave.hpp"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testing::ForgedSave;
using testing::numberedRecord;
using Source = SaveFile::Source;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool anyErrorContains(const std::vector<SaveFile::Note>& notes, std::string_view needle) {
  for (const auto& n : notes) {
    if (n.error && n.text.find(needle) != std::string::npos) return true;
  }
  return false;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("quillon-save-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  [[nodiscard]] fs::path main() const { return dir_ / "Quillon.data"; }
  [[nodiscard]] fs::path aside(int n) const {
    return dir_ / ("Quillon.data.unreadable-" + std::to_string(n));
  }

  fs::path dir_;
};

TEST_F(SaveFileTest, PathIsTheFolderFollowedBySlashQuillonData) {
  EXPECT_EQ(SaveFile(dir_).path(), fs::path(dir_.string() + "/Quillon.data"));
}

TEST_F(SaveFileTest, NoFileGivesTheDefaultsAndWritesNothing) {
  const auto loaded = SaveFile(dir_).load();
  EXPECT_EQ(loaded.source, Source::Defaults);
  EXPECT_EQ(loaded.record, ChallengeData{});
  ASSERT_EQ(loaded.notes.size(), 1U);
  EXPECT_FALSE(loaded.notes[0].error);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SaveFileTest, SavedRecordLoadsBackAndLeavesNoTemporaryFile) {
  const SaveFile file(dir_);
  ASSERT_TRUE(file.save(numberedRecord(1)).ok);
  const auto saved = file.save(numberedRecord(2));
  ASSERT_TRUE(saved.ok);
  EXPECT_TRUE(saved.notes.empty());
  const auto loaded = file.load();
  EXPECT_EQ(loaded.source, Source::File);
  EXPECT_EQ(loaded.record, numberedRecord(2));
  EXPECT_TRUE(loaded.notes.empty());
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(SaveFileTest, SaveCreatesAMissingDataFolder) {
  const SaveFile file(dir_ / "new" / "Quillon");
  ASSERT_TRUE(file.save(numberedRecord(4)).ok);
  EXPECT_EQ(file.load().record, numberedRecord(4));
}

TEST_F(SaveFileTest, UnwritableFolderFailsWithAnErrorLine) {
  writeAll(dir_ / "plain-file", "x");
  const auto saved = SaveFile(dir_ / "plain-file" / "sub").save(ChallengeData{});
  EXPECT_FALSE(saved.ok);
  EXPECT_TRUE(anyErrorContains(saved.notes, "not saved"));
  EXPECT_EQ(readAll(dir_ / "plain-file"), "x");
}

// Whatever happened to "Quillon.data", the last record saved comes back from the backup copy,
// and the damaged file itself is kept byte for byte under another name.
TEST_F(SaveFileTest, DamagedFileIsKeptAsideAndTheLastGoodRecordReturns) {
  const std::string good = ChallengeDataCodec::encode(numberedRecord(8));
  std::string flipped = good;
  flipped[200] = static_cast<char>(flipped[200] ^ 0x10);
  const std::string forged749 = ForgedSave()
                                    .array("levelBestSteps2", std::vector<std::int32_t>(749, 0))
                                    .array("levelStars2", std::vector<std::int32_t>(749, -1))
                                    .scalar("coins", 10)
                                    .scalar("israte", 0)
                                    .bytes();
  const struct {
    const char* what;
    std::string bytes;
  } damage[] = {
      {"empty", ""},
      {"truncated to half", good.substr(0, good.size() / 2)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"garbage", std::string(6077, '\x5a')},
      {"a flipped bit", flipped},
      {"arrays of 749", forged749},
  };
  for (const auto& d : damage) {
    SCOPED_TRACE(d.what);
    fs::remove_all(dir_);
    const SaveFile file(dir_);
    ASSERT_TRUE(file.save(numberedRecord(7)).ok);
    ASSERT_TRUE(file.save(numberedRecord(8)).ok);
    writeAll(main(), d.bytes);

    const auto loaded = file.load();
    EXPECT_EQ(loaded.source, Source::Backup);
    EXPECT_EQ(loaded.record, numberedRecord(8));
    EXPECT_TRUE(anyErrorContains(loaded.notes, "cannot be read"));
    EXPECT_TRUE(anyErrorContains(loaded.notes, aside(1).string()));
    EXPECT_FALSE(fs::exists(main()));
    EXPECT_EQ(readAll(aside(1)), d.bytes);

    // The game saves at once after such a load; the record is whole again.
    ASSERT_TRUE(file.save(loaded.record).ok);
    EXPECT_EQ(file.load().source, Source::File);
    EXPECT_EQ(readAll(aside(1)), d.bytes);
  }
}

TEST_F(SaveFileTest, WithoutABackupADamagedFileGivesTheDefaultsAndIsStillKept) {
  writeAll(main(), "garbage");
  const auto loaded = SaveFile(dir_).load();
  EXPECT_EQ(loaded.source, Source::Defaults);
  EXPECT_EQ(loaded.record, ChallengeData{});
  EXPECT_TRUE(anyErrorContains(loaded.notes, "defaults"));
  EXPECT_EQ(readAll(aside(1)), "garbage");
}

TEST_F(SaveFileTest, BothCopiesDamagedGivesTheDefaultsAndKeepsBoth) {
  const SaveFile file(dir_);
  ASSERT_TRUE(file.save(numberedRecord(3)).ok);
  writeAll(main(), "bad main");
  writeAll(file.backupPath(), "bad backup");
  const auto loaded = file.load();
  EXPECT_EQ(loaded.source, Source::Defaults);
  EXPECT_EQ(readAll(aside(1)), "bad main");
  EXPECT_EQ(readAll(dir_ / "Quillon.data.bak.unreadable-1"), "bad backup");
}

TEST_F(SaveFileTest, EarlierUnreadableFilesAreNeverOverwritten) {
  const SaveFile file(dir_);
  writeAll(main(), "first");
  (void)file.load();
  writeAll(main(), "second");
  (void)file.load();
  EXPECT_EQ(readAll(aside(1)), "first");
  EXPECT_EQ(readAll(aside(2)), "second");
}

// The game may save without loading first (a rewarded video after the file was damaged):
// the damaged file is still moved aside rather than replaced.
TEST_F(SaveFileTest, SavingOverADamagedFileKeepsItAside) {
  writeAll(main(), "damaged");
  const auto saved = SaveFile(dir_).save(numberedRecord(5));
  EXPECT_TRUE(saved.ok);
  EXPECT_TRUE(anyErrorContains(saved.notes, "cannot be read"));
  EXPECT_EQ(readAll(aside(1)), "damaged");
  EXPECT_EQ(SaveFile(dir_).load().record, numberedRecord(5));
}

TEST_F(SaveFileTest, ADamagedFileThatCannotBeMovedAsideIsNotOverwritten) {
  writeAll(main(), "damaged");
  for (int n = 1; n <= 1000; ++n) writeAll(aside(n), "");
  const SaveFile file(dir_);
  const auto loaded = file.load();
  EXPECT_TRUE(anyErrorContains(loaded.notes, "left untouched"));
  const auto saved = file.save(numberedRecord(5));
  EXPECT_FALSE(saved.ok);
  EXPECT_TRUE(anyErrorContains(saved.notes, "not saved"));
  EXPECT_EQ(readAll(main()), "damaged");
}

TEST_F(SaveFileTest, AFolderInPlaceOfTheFileIsSetAside) {
  fs::create_directories(main() / "inner");
  const auto loaded = SaveFile(dir_).load();
  EXPECT_EQ(loaded.source, Source::Defaults);
  EXPECT_TRUE(fs::is_directory(aside(1) / "inner"));
  EXPECT_TRUE(SaveFile(dir_).save(ChallengeData{}).ok);
}

TEST_F(SaveFileTest, AMissingFileComesBackFromTheBackup) {
  const SaveFile file(dir_);
  ASSERT_TRUE(file.save(numberedRecord(6)).ok);
  fs::remove(main());
  const auto loaded = file.load();
  EXPECT_EQ(loaded.source, Source::Backup);
  EXPECT_EQ(loaded.record, numberedRecord(6));
  EXPECT_FALSE(fs::exists(main()));  // reading writes nothing
}

TEST_F(SaveFileTest, WithBothFilesDeletedTheGameStartsAfresh) {
  const SaveFile file(dir_);
  ASSERT_TRUE(file.save(numberedRecord(6)).ok);
  fs::remove(main());
  fs::remove(file.backupPath());
  const auto loaded = file.load();
  EXPECT_EQ(loaded.source, Source::Defaults);
  EXPECT_EQ(loaded.record, ChallengeData{});
}

// A child process saves numbered records in a loop and is killed with SIGKILL at a random
// moment, many times over. Afterwards the file must always read as one whole record (never a
// mix of two, never the backup's stand-in), and never an older one than already seen.
TEST_F(SaveFileTest, KilledMidSaveTheFileHoldsTheOldOrTheNewRecord) {
  const SaveFile file(dir_);
  ASSERT_TRUE(file.save(numberedRecord(0)).ok);

  // Spread the kills over about three saves' worth of time, whatever this disk's speed.
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.save(numberedRecord(0)).ok);
  const auto perSave =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 5;
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<long> delay(0, std::max<long>(50, 3 * perSave.count()));

  std::int32_t seen = 0;
  int progressed = 0;
  for (int round = 0; round < 120; ++round) {
    const std::int32_t first = seen + 1;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Says it is about to save, so the parent's delay counts from the first save and not
      // from the (much slower, and unsteady) start of the process.
      (void)!::write(ready[1], "r", 1);
      for (std::int32_t n = first;; ++n) {
        if (!file.save(numberedRecord(n)).ok) ::_exit(3);
      }
    }
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    // Every eighth round lets several saves finish, so the record moves on even when the
    // machine is busy and saves run slower than measured.
    const long wait = round % 8 == 7 ? 5 * std::max<long>(50, perSave.count()) : delay(rng);
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    ::kill(child, SIGKILL);  // before any assertion, so that no saving child outlives the test
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself in round " << round;

    const auto loaded = file.load();
    ASSERT_EQ(loaded.source, Source::File)
        << "round " << round << ": " << (loaded.notes.empty() ? "" : loaded.notes[0].text);
    const std::int32_t n = loaded.record.coins;
    ASSERT_EQ(loaded.record, numberedRecord(n)) << "round " << round << " mixed two records";
    ASSERT_GE(n, seen) << "round " << round << " went back to an older record";
    progressed += n > seen ? 1 : 0;
    seen = n;
  }
  // Some rounds kill before the first save ends, but not all of them.
  EXPECT_GT(progressed, 0);
}

}  // namespace
}  // namespace quillon
