/** @file Tests of the save file on disk: defaults, round trips, damaged files kept, crash safety. */
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "progress/ChallengeDataCodec.hpp"
#include "progress/SaveFile.hpp"
#include "tests/progress/FaultyFileOps.hpp"
#include "tests/progress/ForgedSave.hpp"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testing::FaultyFileOps;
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
  [[nodiscard]] fs::path aside(int n) const { return dir_ / ("Quillon.data.unreadable-" + std::to_string(n)); }

  // No file beside the record and its backup: nothing set aside, nothing half written.
  void expectOnlyTheTwoFiles() const {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "Quillon.data" || name == "Quillon.data.bak") << name;
    }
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

// A file that could not be opened or read says nothing about its bytes: it stays where it is,
// byte for byte, and the record it holds is there for the next read.
TEST_F(SaveFileTest, AFileThatCannotBeOpenedOrReadJustNowIsLeftUntouched) {
  using Call = FaultyFileOps::Call;
  const struct {
    const char* what;
    Call call;
    int error;
    const char* which;  // part of the path of the files that fail
  } faults[] = {
      {"open of both, EMFILE", Call::Open, EMFILE, "Quillon.data"},
      {"open of both, EACCES", Call::Open, EACCES, "Quillon.data"},
      {"read of both, EIO", Call::Read, EIO, "Quillon.data"},
      {"open of the record, EMFILE", Call::Open, EMFILE, "Quillon.data"},
      {"read of the record, EIO", Call::Read, EIO, "Quillon.data"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    fs::remove_all(dir_);
    ASSERT_TRUE(SaveFile(dir_).save(numberedRecord(8)).ok);
    const std::string before = readAll(main());

    FaultyFileOps faulty;
    faulty.fail(f.call, f.error, f.which, std::string_view(f.what).find("both") != std::string_view::npos ? 2 : 1);
    const auto loaded = SaveFile(dir_, faulty.ops()).load();
    EXPECT_GE(faulty.failed(), 1);
    EXPECT_FALSE(loaded.notes.empty());
    if (loaded.source != Source::Unreachable) {
      EXPECT_EQ(loaded.record, numberedRecord(8));  // one copy read, and it is the record
    }
    expectOnlyTheTwoFiles();
    EXPECT_EQ(readAll(main()), before);
    EXPECT_EQ(readAll(SaveFile(dir_).backupPath()), before);
    EXPECT_EQ(SaveFile(dir_).load().record, numberedRecord(8));
  }
}

// Each call of a save fails once in turn; the file then holds the old record or the new one
// (never a damaged one, never a stray temporary file), and the next save goes through.
TEST_F(SaveFileTest, AFailedCallOfASaveLosesNothingAndTheNextSaveRetries) {
  using Call = FaultyFileOps::Call;
  const struct {
    const char* what;
    Call call;
    int error;
    const char* which;
    int times = 1000;  // the fault stays for the whole save
  } faults[] = {
      {"open of the backup's temporary file", Call::Open, EMFILE, "Quillon.data.bak.tmp"},
      {"open of the record's temporary file", Call::Open, ENOSPC, "Quillon.data.tmp"},
      {"write of the backup", Call::Write, ENOSPC, "Quillon.data.bak.tmp"},
      {"write of the record", Call::Write, EIO, "Quillon.data.tmp"},
      {"fsync of the backup", Call::Fsync, EIO, "Quillon.data.bak.tmp"},
      {"fsync of the record", Call::Fsync, EIO, "Quillon.data.tmp"},
      {"close of the record", Call::Close, EIO, "Quillon.data.tmp"},
      {"rename of the backup", Call::Rename, EIO, "Quillon.data.bak.tmp"},
      {"rename of the record", Call::Rename, EXDEV, "Quillon.data.tmp"},
      {"every open", Call::Open, EMFILE, "", 1000},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    fs::remove_all(dir_);
    ASSERT_TRUE(SaveFile(dir_).save(numberedRecord(3)).ok);

    FaultyFileOps faulty;
    faulty.fail(f.call, f.error, f.which, f.times);
    const SaveFile file(dir_, faulty.ops());
    const auto saved = file.save(numberedRecord(4));
    EXPECT_GE(faulty.failed(), 1);
    EXPECT_FALSE(saved.notes.empty());
    expectOnlyTheTwoFiles();
    const auto loaded = SaveFile(dir_).load();
    EXPECT_EQ(loaded.source, Source::File);
    EXPECT_TRUE(loaded.record == numberedRecord(3) || loaded.record == numberedRecord(4));
    EXPECT_EQ(saved.ok, loaded.record == numberedRecord(4));

    faulty.clear();
    ASSERT_TRUE(file.save(numberedRecord(5)).ok);
    EXPECT_EQ(SaveFile(dir_).load().record, numberedRecord(5));
  }
}

// A child process runs one save and stops itself with SIGKILL just before its k-th file call,
// for every k from the first call to past the last: after each, the record reads whole, as the
// old record or the new one.
TEST_F(SaveFileTest, KilledAtEveryCallOfASaveTheFileHoldsTheOldOrTheNewRecord) {
  const SaveFile plain(dir_);
  ASSERT_TRUE(plain.save(numberedRecord(0)).ok);
  int callsPerSave = 0;
  {
    FaultyFileOps counting;
    ASSERT_TRUE(SaveFile(dir_, counting.ops()).save(numberedRecord(0)).ok);
    callsPerSave = counting.calls();
  }
  ASSERT_GT(callsPerSave, 8);  // the two copies' open, write, fsync, close, rename at least

  std::int32_t seen = 0;
  for (int k = 0; k <= callsPerSave; ++k) {
    SCOPED_TRACE("killed before call " + std::to_string(k));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FaultyFileOps stopping;
      stopping.hook = [k](FaultyFileOps::Call, int index) {
        if (index == k) ::raise(SIGKILL);
      };
      (void)SaveFile(dir_, stopping.ops()).save(numberedRecord(seen + 1));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WIFSIGNALED(status), k < callsPerSave);

    const auto loaded = plain.load();
    ASSERT_EQ(loaded.source, Source::File) << (loaded.notes.empty() ? "" : loaded.notes[0].text);
    const std::int32_t n = loaded.record.coins;
    ASSERT_TRUE(n == seen || n == seen + 1) << n;
    ASSERT_EQ(loaded.record, numberedRecord(n));
    seen = n;
  }
  EXPECT_GE(seen, 1);  // the run past the last call finished its save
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
  const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 5;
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
