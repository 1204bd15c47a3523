/** @file Whole-file writes tell the platform's listener about each finished write, and only those. */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/DurableFile.hpp"

namespace quillon::engine {
namespace {

namespace fs = std::filesystem;

class DurableFileTest : public ::testing::Test {
 protected:
  DurableFileTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("quillon-durable-" + std::to_string(::getpid()) + "-" + info->name());
    fs::create_directories(dir);
    setDurableWriteListener([this](const fs::path& p) { written.push_back(p); });
  }
  ~DurableFileTest() override {
    setDurableWriteListener({});
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
  std::vector<fs::path> written;
};

TEST_F(DurableFileTest, TheListenerHearsOfAFinishedWriteWithTheNewBytesInPlace) {
  const fs::path file = dir / "record.dat";
  std::string seen;
  setDurableWriteListener([&](const fs::path& p) {
    written.push_back(p);
    seen = read(p);  // what the platform would store must already be the whole new file
  });
  ASSERT_EQ(writeFileAtomically(file, "old"), "");
  ASSERT_EQ(writeFileAtomically(file, "new bytes"), "");
  EXPECT_EQ(written, (std::vector<fs::path>{file, file}));
  EXPECT_EQ(seen, "new bytes");
  EXPECT_FALSE(fs::exists(dir / "record.dat.tmp"));
}

// The quick replacement is the same whole-file write without the flushes that cost a frame.
TEST_F(DurableFileTest, AQuickReplacementWritesWholeAndTellsTheListenerWithoutFlushing) {
  const fs::path file = dir / "record.dat";
  for (const bool quick : {false, true}) {
    int flushes = 0;
    FileOps counted = FileOps::system();
    counted.fsync = [&](int fd) {
      ++flushes;
      return FileOps::system().fsync(fd);
    };
    written.clear();
    const std::string bytes = quick ? "quick bytes" : "flushed bytes";
    ASSERT_EQ(quick ? replaceFileQuickly(file, bytes, counted) : writeFileAtomically(file, bytes, counted), "");
    EXPECT_EQ(read(file), bytes);
    EXPECT_EQ(written, (std::vector<fs::path>{file}));
    EXPECT_FALSE(fs::exists(dir / "record.dat.tmp"));
    if (quick)
      EXPECT_EQ(flushes, 0);
    else
      EXPECT_EQ(flushes, 2) << "the file and its folder";
  }
}

TEST_F(DurableFileTest, AFailedWriteIsNotReportedAndLeavesTheOldFile) {
  const fs::path file = dir / "record.dat";
  ASSERT_EQ(writeFileAtomically(file, "old"), "");
  written.clear();
  EXPECT_NE(writeFileAtomically(dir / "missing-folder" / "record.dat", "x"), "");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(read(file), "old");
}

TEST_F(DurableFileTest, ARemovalIsReportedOnlyWhenAFileWentAway) {
  const fs::path file = dir / "record.dat";
  ASSERT_EQ(writeFileAtomically(file, "old"), "");
  written.clear();
  EXPECT_EQ(removeFileDurably(file), "");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(written, (std::vector<fs::path>{file}));
  // Nothing there: nothing to store, and no error.
  EXPECT_EQ(removeFileDurably(file), "");
  EXPECT_EQ(written.size(), 1u);
  // A folder at the path is not removed and says why.
  fs::create_directories(dir / "folder" / "inside");
  EXPECT_NE(removeFileDurably(dir / "folder"), "");
  EXPECT_TRUE(fs::exists(dir / "folder" / "inside"));
  EXPECT_EQ(written.size(), 1u);
}

}  // namespace
}  // namespace quillon::engine
