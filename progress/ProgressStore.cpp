/** @file Save-file access for the scenes, with its reports sent to the engine's log. */
#include "progress/ProgressStore.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Log.hpp"

namespace quillon {

namespace {

void report(const std::vector<SaveFile::Note>& notes) {
  for (const SaveFile::Note& n : notes) {
    if (n.error) {
      engine::Log::Error(n.text);
    } else {
      engine::Log::Info(n.text);
    }
  }
}

// What this run knows of one save file. The scenes make a new store for every read and write,
// so it is kept per file for the whole process.
struct Memory {
  std::optional<ChallengeData> lastGood;  // last read or saved whole
  bool standIn = false;                   // the last load handed out defaults for an unread file
};

Memory& memoryOf(const SaveFile& file) {
  static std::map<std::string, Memory> memories;  // main thread only, as the store
  return memories[file.path().string()];
}

}  // namespace

ProgressStore::ProgressStore() : ProgressStore(engine::Application::persistentDataPath()) {}

ProgressStore::ProgressStore(const std::filesystem::path& dataFolder, const engine::FileOps& ops)
    : file_(dataFolder, ops) {}

SaveFile::Loaded ProgressStore::load() const {
  SaveFile::Loaded loaded = file_.load();
  Memory& memory = memoryOf(file_);
  if (loaded.source == SaveFile::Source::Unreachable && memory.lastGood) {
    loaded.record = *memory.lastGood;
    loaded.source = SaveFile::Source::Memory;
    loaded.notes.back() = {true, "Going on from the record as this run last read or saved it."};
  }
  report(loaded.notes);
  memory.standIn = loaded.source == SaveFile::Source::Unreachable;
  if (!memory.standIn) {
    memory.lastGood = loaded.record;
  }
  return loaded;
}

ChallengeData ProgressStore::loadForPlay() const {
  SaveFile::Loaded loaded = load();
  if (loaded.source == SaveFile::Source::Backup || loaded.source == SaveFile::Source::Defaults) {
    (void)save(loaded.record);
  }
  return loaded.record;
}

bool ProgressStore::save(const ChallengeData& data) const {
  Memory& memory = memoryOf(file_);
  if (memory.standIn) {
    // The record in play grew from defaults that stood in for a file that could not be read.
    // Saving it is safe only when no copy exists at all; once a copy reads again, it is the
    // player's, and the next level start goes on from it.
    const SaveFile::Loaded again = file_.load();
    if (again.source != SaveFile::Source::Defaults) {
      report(again.notes);
      engine::Log::Error("Progress not saved, so that the save file " + file_.path().string() +
                         " is not replaced by a record that did not come from it; the next save tries again.");
      return false;
    }
    memory.standIn = false;
  }
  const SaveFile::Saved saved = file_.save(data);
  report(saved.notes);
  if (saved.ok) {
    memory.lastGood = data;
  }
  return saved.ok;
}

}  // namespace quillon
