/** @file Reading, crash-safe writing and setting aside of the save file. */
#include "progress/SaveFile.hpp"

#include <optional>
#include <system_error>

#include "engine/DurableFile.hpp"
#include "progress/ChallengeDataCodec.hpp"

namespace quillon {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxAsideNames = 1000;

enum class State { Missing, Good, Bad, Unreachable };

struct ReadOutcome {
  State state = State::Missing;
  ChallengeData record;
  std::string reason;  // for Bad and Unreachable
};

ReadOutcome readRecord(const fs::path& file, const engine::FileOps& ops) {
  engine::FileRead read = engine::readFileWhole(file, SaveFile::kMaxBytes, ops);
  switch (read.state) {
    case engine::FileRead::State::Missing:
      return {State::Missing, {}, {}};
    case engine::FileRead::State::NotRegular:
      return {State::Bad, {}, "it is not a regular file"};
    case engine::FileRead::State::TooLarge:
      return {State::Bad, {}, "the file is far too large (" + std::to_string(read.size) + " bytes)"};
    case engine::FileRead::State::Failed:
      return {State::Unreachable, {}, std::move(read.error)};
    case engine::FileRead::State::Read:
      break;
  }
  auto decoded = ChallengeDataCodec::decode(read.bytes);
  if (!decoded.record) {
    return {State::Bad, {}, std::move(decoded.error)};
  }
  return {State::Good, *decoded.record, {}};
}

// Renames `file` to the first free "<name>.unreadable-N" beside it. Nothing is overwritten:
// an older unreadable file keeps its name.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    fs::path aside = file;
    aside += ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) {
      continue;
    }
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    return aside;
  }
  error = "every name up to .unreadable-" + std::to_string(kMaxAsideNames) + " is taken";
  return std::nullopt;
}

// The note for an unreadable file, after trying to move it aside; false when it stays in place.
bool setAside(const fs::path& file, const std::string& reason, std::vector<SaveFile::Note>& notes) {
  std::string error;
  if (auto aside = moveAside(file, error)) {
    notes.push_back({true, "Save file " + file.string() + " cannot be read: " + reason + ". Kept aside as " +
                               aside->string() + "."});
    return true;
  }
  notes.push_back({true, "Save file " + file.string() + " cannot be read: " + reason +
                             ". It could not be moved aside (" + error + ") and is left untouched."});
  return false;
}

// A file whose bytes could not be had (too many open files, no permission, an I/O error) may
// be whole: it is neither moved nor replaced, and the next read tries it again.
SaveFile::Note leftAsItIs(const fs::path& file, const std::string& reason) {
  return {true, "Save file " + file.string() + " cannot be read just now (" + reason + "); it is left as it is."};
}

}  // namespace

SaveFile::SaveFile(const fs::path& dataFolder, const engine::FileOps& ops)
    : ops_(&ops),
      folder_(dataFolder),
      // The folder path followed directly by "/Quillon.data", as the game has always named it.
      path_(dataFolder.string() + "/Quillon.data"),
      backup_(dataFolder.string() + "/Quillon.data.bak") {}

SaveFile::Loaded SaveFile::load() const {
  Loaded out;
  ReadOutcome main = readRecord(path_, *ops_);
  switch (main.state) {
    case State::Good:
      out.record = main.record;
      out.source = Source::File;
      return out;
    case State::Unreachable:
      out.notes.push_back(leftAsItIs(path_, main.reason));
      break;
    case State::Bad:
      setAside(path_, main.reason, out.notes);
      break;
    case State::Missing:
      break;
  }

  // A missing record may be one that an earlier read moved aside (the menu reads without
  // writing), so the backup stands in for it too; otherwise the next save would replace the
  // backup with the defaults and the progress would be gone.
  const bool damaged = main.state == State::Bad;
  ReadOutcome copy = readRecord(backup_, *ops_);
  if (copy.state == State::Good) {
    out.record = copy.record;
    out.source = Source::Backup;
    const std::string from = " from the backup copy " + backup_.string() + ".";
    out.notes.push_back(damaged || main.state == State::Unreachable
                            ? Note{true, "Going on" + from}
                            : Note{false, "No save file at " + path_.string() + "; going on" + from});
    return out;
  }
  if (copy.state == State::Bad) {
    setAside(backup_, copy.reason, out.notes);
  } else if (copy.state == State::Unreachable) {
    out.notes.push_back(leftAsItIs(backup_, copy.reason));
  }
  // An unread copy may hold the whole progress: the defaults only stand in for it, and the
  // caller must not save them over it.
  if (main.state == State::Unreachable || copy.state == State::Unreachable) {
    out.source = Source::Unreachable;
    out.notes.push_back({true, "Going on from the defaults for now; they are not saved over the file."});
  } else if (damaged || copy.state == State::Bad) {
    out.notes.push_back({true, "Going on from the defaults."});
  } else {
    out.notes.push_back({false, "No save file at " + path_.string() + " yet; starting from the defaults."});
  }
  return out;
}

SaveFile::Saved SaveFile::save(const ChallengeData& data) const {
  Saved out;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    out.notes.push_back(
        {true, "Cannot create the data folder " + folder_.string() + " (" + ec.message() + "); progress not saved."});
    return out;
  }

  // A damaged record may be all that is left of the player's progress: it is kept, never
  // replaced, even when the game went on from the defaults.
  ReadOutcome main = readRecord(path_, *ops_);
  if (main.state == State::Bad && !setAside(path_, main.reason, out.notes)) {
    out.notes.push_back({true, "Progress not saved, so that " + path_.string() + " is not overwritten."});
    return out;
  }

  const std::string bytes = ChallengeDataCodec::encode(data);
  // The backup goes first: if the process dies between the two, the record still holds the
  // previous save and the backup the new one, both readable.
  if (auto error = engine::writeFileAtomically(backup_, bytes, *ops_); !error.empty()) {
    out.notes.push_back({true, "Could not write the backup copy: " + error + "."});
  }
  if (auto error = engine::writeFileAtomically(path_, bytes, *ops_); !error.empty()) {
    out.notes.push_back({true, "Could not save progress: " + error + "; the previous record is unchanged."});
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace quillon
