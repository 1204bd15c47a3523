/** @file Save-file access for the scenes, with its reports sent to the engine's log. */
#include "progress/ProgressStore.hpp"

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

}  // namespace

ProgressStore::ProgressStore() : ProgressStore(engine::Application::persistentDataPath()) {}

ProgressStore::ProgressStore(const std::filesystem::path& dataFolder) : file_(dataFolder) {}

SaveFile::Loaded ProgressStore::load() const {
  SaveFile::Loaded loaded = file_.load();
  report(loaded.notes);
  return loaded;
}

ChallengeData ProgressStore::loadForPlay() const {
  SaveFile::Loaded loaded = load();
  if (loaded.source != SaveFile::Source::File) {
    (void)save(loaded.record);
  }
  return loaded.record;
}

bool ProgressStore::save(const ChallengeData& data) const {
  const SaveFile::Saved saved = file_.save(data);
  report(saved.notes);
  return saved.ok;
}

}  // namespace quillon
