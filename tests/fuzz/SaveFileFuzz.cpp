/** @file Fuzzing the save file's file layer: failures of open, read, write, fsync, close and rename in any mix never
 * cost the record. */
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "progress/SaveFile.hpp"
#include "tests/progress/FaultyFileOps.hpp"
#include "tests/progress/ForgedSave.hpp"

namespace fs = std::filesystem;
using quillon::SaveFile;
using quillon::testing::FaultyFileOps;
using quillon::testing::numberedRecord;

namespace {

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("quillon-fuzz-save-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Each pair of input bytes is one rule: which call, which files, how many times, which error.
void addRules(FaultyFileOps& faulty, const std::uint8_t* data, std::size_t size) {
  static const FaultyFileOps::Call kCalls[] = {
      FaultyFileOps::Call::Open,  FaultyFileOps::Call::Read,   FaultyFileOps::Call::Write, FaultyFileOps::Call::Fsync,
      FaultyFileOps::Call::Close, FaultyFileOps::Call::Rename, FaultyFileOps::Call::Unlink};
  static const char* const kParts[] = {"", "Quillon.data.tmp", "Quillon.data.bak", "Quillon.data.bak.tmp"};
  static const int kErrors[] = {EMFILE, EACCES, EIO, ENOSPC, EINTR, EXDEV, EROFS, ENFILE};
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t a = data[i], b = data[i + 1];
    faulty.fail(kCalls[a % 7], kErrors[b % 8], kParts[(a / 7) % 4], 1 + (b / 8) % 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  FaultyFileOps faulty;
  faulty.flushes = false;
  if (!SaveFile(dir, faulty.ops()).save(numberedRecord(1)).ok) std::abort();
  addRules(faulty, data, size);
  const SaveFile file(dir, faulty.ops());
  const auto loaded = file.load();
  if (loaded.source != SaveFile::Source::Unreachable && !(loaded.record == numberedRecord(1))) std::abort();
  const bool saved = file.save(numberedRecord(2)).ok;

  // Whatever failed, the files read back as the old record or the new one, and nothing whole
  // was set aside as unreadable.
  faulty.clear();
  const auto after = SaveFile(dir, faulty.ops()).load();
  if (after.source != SaveFile::Source::File && after.source != SaveFile::Source::Backup) std::abort();
  if (!(after.record == numberedRecord(1)) && !(after.record == numberedRecord(2))) std::abort();
  if (saved && !(after.record == numberedRecord(2))) std::abort();
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("unreadable") != std::string::npos) std::abort();
  return 0;
}
