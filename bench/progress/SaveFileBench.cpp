/** @file Cost of the save file: encoding, checked decoding, and a whole crash-safe save and load. */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "progress/ChallengeDataCodec.hpp"
#include "progress/SaveFile.hpp"

namespace {

using quillon::ChallengeData;
using quillon::ChallengeDataCodec;
using quillon::SaveFile;

ChallengeData playedRecord() {
  ChallengeData d;
  for (std::size_t i = 0; i < ChallengeData::kLevels; ++i) {
    d.levelBestSteps2[i] = static_cast<std::int32_t>(20 + i % 300);
    d.levelStars2[i] = static_cast<std::int32_t>(i % 4);
  }
  d.coins = 123;
  return d;
}

void BM_Encode(benchmark::State& state) {
  const ChallengeData d = playedRecord();
  for (auto _ : state) benchmark::DoNotOptimize(ChallengeDataCodec::encode(d));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  const std::string bytes = ChallengeDataCodec::encode(playedRecord());
  for (auto _ : state) benchmark::DoNotOptimize(ChallengeDataCodec::decode(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Decode);

// What a level completion costs on this disk: two flushed writes and renames, plus the check
// of the file being replaced. Dominated by fsync.
void BM_SaveToDisk(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("quillon-bench-" + std::to_string(::getpid()));
  const SaveFile file(dir);
  const ChallengeData d = playedRecord();
  for (auto _ : state) benchmark::DoNotOptimize(file.save(d).ok);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadFromDisk(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("quillon-bench-load-" + std::to_string(::getpid()));
  const SaveFile file(dir);
  (void)file.save(playedRecord());
  for (auto _ : state) benchmark::DoNotOptimize(file.load().source);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
