/** @file The record of the level in play: its text, its checks against the level it names, and its file. */
#include "game/LevelInPlay.hpp"

#include <charconv>
#include <cstdio>

#include "engine/DurableFile.hpp"
#include "engine/Log.hpp"
#include "game/BoardBuilder.hpp"
#include "game/LevelSource.hpp"
#include "game/core/Board.hpp"
#include "game/core/Direction.hpp"

namespace quillon {

namespace {

// Turns the record of a level being played into text and back, and judges whether it still fits
// the level it names. The text written by store() comes back through take(), which reads the file,
// parses it and removes it. Parsing checks only the form: keys, numbers and letters. Whether the
// moves are possible is settled by misfit(), which compares set, level and map fingerprint and
// then replays the letters on a rules board. Failures travel as text, an empty string meaning
// success, and only the file operations log them.
constexpr std::string_view kHeader = "quillon level in play 1";
// The position of a key here is its case number in parse() and its slot in `seen`, so a new or
// moved key needs the switch changed with it.
constexpr std::string_view kKeys[] = {"set", "level", "board", "history", "redo", "restart"};

// Padded with zeros to 16 digits, since parse() refuses a shorter board value; 255 becomes
// 00000000000000ff. The 17th char holds the terminator.
std::string hex(std::uint64_t v) {
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

// Each letter a step the history can hold; names the first one that is not.
std::string badLetter(std::string_view letters) {
  for (char c : letters)
    if (!rules::stepFromHistoryLetter(c)) return std::string("'") + c + "'";
  return {};
}

// Plays history letters on the board; why the first one that does not replay as recorded fails.
std::string replay(rules::Board& board, std::string_view letters, std::string_view what) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const auto step = rules::stepFromHistoryLetter(letters[i]);
    const char* const was = step && step->push ? "a push" : "a walk";
    const auto taken = step ? board.apply(step->direction) : std::nullopt;
    if (!taken) return std::string(what) + " step " + std::to_string(i + 1) + " (" + was + ") is blocked on the board";
    // A step may succeed and still differ from the record: a push letter where no box stands
    // replays as a walk, so the letters no longer match.
    if (rules::historyLetter(*taken) != letters[i])
      return std::string(what) + " step " + std::to_string(i + 1) + " was " + was + " and is " +
             (taken->push ? "a push" : "a walk") + " on the board";
  }
  return {};
}

}  // namespace

std::string LevelInPlay::text() const {
  std::string out(kHeader);
  out += "\nset " + levelSet + "\nlevel " + std::to_string(level) + "\nboard " + hex(board) + "\nhistory " + history +
         "\nredo " + redo + "\nrestart " + restarted + "\n";
  return out;
}

std::optional<LevelInPlay> LevelInPlay::parse(std::string_view text, std::string& error) {
  const auto fail = [&](std::string why) {
    error = std::move(why);
    return std::nullopt;
  };
  std::vector<std::string_view> lines;
  // A final line feed adds no empty last line, because `at` then equals the size. A last line
  // without one is still taken.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(at, stop - at);
    // A file saved with CR LF line ends parses the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = stop + 1;
  }
  if (lines.empty() || lines.front() != kHeader) return fail("its first line is not \"" + std::string(kHeader) + "\"");
  LevelInPlay record;
  bool seen[std::size(kKeys)] = {};
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    // Only the first space splits, so a set name may hold spaces: "set collection My Maps" gives
    // "collection My Maps". A bare "restart" and "restart " both give an empty value.
    const std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    std::size_t k = 0;
    while (k < std::size(kKeys) && kKeys[k] != key) ++k;
    if (k == std::size(kKeys)) return fail(where + "unknown key \"" + std::string(key) + "\"");
    if (seen[k]) return fail(where + "\"" + std::string(key) + "\" a second time");
    seen[k] = true;
    switch (k) {
      case 0:
        if (value.empty()) return fail(where + "no level set");
        record.levelSet = value;
        break;
      case 1: {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), record.level);
        // The number must fill the whole value: "12x" stops at the x and is refused, as are an
        // empty value and 0.
        if (ec != std::errc{} || end != value.data() + value.size() || record.level < 1)
          return fail(where + "the level \"" + std::string(value) + "\" is not a level number");
        break;
      }
      case 2: {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), record.board, 16);
        // The length is checked apart because from_chars would also accept fewer digits.
        if (value.size() != 16 || ec != std::errc{} || end != value.data() + value.size())
          return fail(where + "the board \"" + std::string(value) + "\" is not 16 hexadecimal digits");
        break;
      }
      default: {
        // Serves history, redo and restart alike. An empty value passes, as a record need not hold
        // all three.
        if (const std::string bad = badLetter(value); !bad.empty())
          return fail(where + bad + " is not a step letter (U D L R walk, V E M S push)");
        (k == 3 ? record.history : k == 4 ? record.redo : record.restarted) = value;
        break;
      }
    }
  }
  for (std::size_t k = 0; k < std::size(kKeys); ++k)
    if (!seen[k]) return fail("it has no \"" + std::string(kKeys[k]) + "\" line");
  return record;
}

std::uint64_t LevelInPlay::fingerprint(const std::vector<std::string>& rows) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  // Takes an unsigned char, so that a byte above 127 is not sign-extended into the high bits where
  // char is signed.
  const auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (const std::string& row : rows) {
    for (const char c : row) mix(static_cast<unsigned char>(c));
    // Makes row ends count: "ab", "c" and "a", "bc" hash differently. Records hold the result, so
    // a change to the mixing makes existing ones misfit.
    mix('\n');
  }
  return h;
}

// The first reason found is returned, so the replays run only once set, level and map agree.
std::string LevelInPlay::misfit(std::string_view set, std::int32_t lvl, const std::vector<std::string>& rows) const {
  if (levelSet != set) return "it is of the level set \"" + levelSet + "\", not of \"" + std::string(set) + "\"";
  if (level != lvl) return "it is of level " + std::to_string(level) + ", not of level " + std::to_string(lvl);
  if (board != fingerprint(rows)) return "level " + std::to_string(level) + " is not the board it was played on";
  // A restart's history is kept only until the next step, undo or redo.
  if (!restarted.empty() && !(history.empty() && redo.empty()))
    return "it keeps a restart's history beside moves made since";
  rules::Board start = rules::Board::parse(rows);
  if (!start.hasPlayer()) return "level " + std::to_string(level) + " has no figure";
  rules::Board board = start;
  if (std::string why = replay(board, history, "history"); !why.empty()) return why;
  // Redo letters are kept newest last and played from the back. After the steps U, R are undone,
  // redo holds "RU", and the replay plays "UR" from where the history ended.
  const std::string forward(redo.rbegin(), redo.rend());
  if (std::string why = replay(board, forward, "redo"); !why.empty()) return why;
  // Played from the untouched start, not from `board`, because undoing a restart replays its
  // history on the level's opening position.
  if (std::string why = replay(start, restarted, "restart"); !why.empty()) return why;
  return {};
}

std::string LevelInPlay::misfitIn(const LevelSource& source, std::string_view set) const {
  // A record of another set returns at the first check of misfit(), so the empty rows are never
  // hashed and `source` is not asked about a level number that belongs elsewhere.
  if (levelSet != set) return misfit(set, level, {});
  if (!source.holds(level)) return "there is no level " + std::to_string(level);
  std::vector<std::string> lines;
  return misfit(set, level, BoardBuilder::read(source.packText(level), level, lines).rows);
}

std::optional<LevelInPlay> LevelInPlay::take(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / kFileName;
  const engine::FileRead read = engine::readFileWhole(file, kMaxBytes);
  std::optional<LevelInPlay> record;
  switch (read.state) {
    case engine::FileRead::State::Missing:
      return std::nullopt;
    case engine::FileRead::State::Read: {
      std::string error;
      record = parse(read.bytes, error);
      if (!record) engine::Log::Error("The level in play (" + file.string() + ") is not taken: " + error);
      break;
    }
    case engine::FileRead::State::NotRegular:
      engine::Log::Error("The level in play (" + file.string() + ") is not a file; it is left alone");
      return std::nullopt;
    case engine::FileRead::State::TooLarge:
      engine::Log::Error("The level in play (" + file.string() + ") is not taken: longer than " +
                         std::to_string(kMaxBytes) + " bytes");
      break;
    case engine::FileRead::State::Failed:
      engine::Log::Error("The level in play (" + file.string() + ") could not be read: " + read.error);
      return std::nullopt;
  }
  // Reached after a read, parsed or not, and after a file that is too long, so a broken record is
  // not met again at the next start. A file that could not be read, or is not a regular one, has
  // returned earlier and stays in place.
  drop(dataFolder);
  return record;
}

void LevelInPlay::store(const std::filesystem::path& dataFolder) const {
  const std::filesystem::path file = dataFolder / kFileName;
  if (const std::string failure = engine::replaceFileQuickly(file, text()); !failure.empty())
    engine::Log::Error("The level in play was not kept in " + file.string() + ": " + failure);
}

void LevelInPlay::drop(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / kFileName;
  if (const std::string failure = engine::removeFileDurably(file); !failure.empty())
    engine::Log::Error("The level in play was not removed: " + failure);
}

}  // namespace quillon
