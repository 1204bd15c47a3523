/** @file Proofs on several threads and the proof file they are kept in. */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "authoring/ProofRunner.hpp"

namespace quillon::authoring {
namespace {

namespace fs = std::filesystem;

// Proves tiny rooms through proveAll, which fills a map and writes a file, and loads that file
// again with readProofs. Each test works in its own temporary folder and removes it at the end.
TEST(ProofRunner, ProvesOnSeveralThreadsAndReadsTheFileBack) {
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("quillon-proofs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "proofs.txt").string();
  // Two one-box rooms: one push, and three (the box walks along the row).
  std::vector<PoolEntry> pool(2);
  pool[0].level.rows = {"#####", "#@$.#", "#####"};
  pool[0].canonical = "one push";
  pool[1].level.rows = {"#######", "#@$  .#", "#######"};
  pool[1].canonical = "three pushes";
  std::map<std::string, Proof> proofs;
  // The runner gets pointers into pool, so the vector must not grow after this.
  ASSERT_TRUE(ProofRunner::proveAll({&pool[0], &pool[1]}, 2, file, proofs));
  ASSERT_EQ(proofs.size(), 2u);
  // Blanks in the canonical text become underscores in the key, because blanks separate the fields
  // of a proof line.
  EXPECT_EQ(proofs["one_push"].moves, 1);
  EXPECT_EQ(proofs["three_pushes"].moves, 3);
  const auto read = ProofRunner::readProofs(file);
  ASSERT_EQ(read.size(), 2u);
  for (const auto& [key, p] : proofs) {
    ASSERT_TRUE(read.count(key)) << key;
    EXPECT_EQ(read.at(key).status, search::SolveResult::Status::Solved);
    EXPECT_EQ(read.at(key).moves, p.moves);
  }
  fs::remove_all(dir);
}

TEST(ProofRunner, AnUnwritableFileIsAFailureAndBrokenLinesAreSkipped) {
  const fs::path dir = fs::temp_directory_path() / ("quillon-proofs-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir / "a-folder");
  std::vector<PoolEntry> pool(1);
  pool[0].level.rows = {"#####", "#@$.#", "#####"};
  pool[0].canonical = "x";
  std::map<std::string, Proof> proofs;
  testing::internal::CaptureStderr();
  // A folder stands at the given path, so opening it for writing fails.
  EXPECT_FALSE(ProofRunner::proveAll({&pool[0]}, 1, (dir / "a-folder").string(), proofs));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
  // The unnamed stream closes at the end of this statement, so the text is on file before it is
  // read. Only the second line has all its fields.
  std::ofstream(dir / "proofs.txt") << "half a line\nk memory 0 1 2 0.5 9\n";
  const auto read = ProofRunner::readProofs((dir / "proofs.txt").string());
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at("k").status, search::SolveResult::Status::OutOfMemory);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon::authoring
