/** @file Reading a collection file the player opened, and its progress record beside the 750 levels' one. */
#include "game/OwnCollection.hpp"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/DurableFile.hpp"
#include "engine/Log.hpp"

namespace quillon {

namespace {

// Written as the first line of each record and compared with the whole line on load, so a record
// whose first line matches neither header counts as damaged.
constexpr std::string_view kRecordHeader = "quillon-collection-record 2";
// Records written before the proved counts were kept: "LEVEL STEPS" lines only.
constexpr std::string_view kFirstRecordHeader = "quillon-collection-record 1";
// 2^30 = 1073741824 fits in 32 bits, so counts that pass this limit in load() can be narrowed to
// std::int32_t without loss.
constexpr long long kMaxSteps = 1ll << 30;

// 64-bit FNV-1a: XOR in each byte, then multiply, letting the unsigned product wrap. The cast to
// unsigned char stops bytes from 0x80 up from being sign-extended into the high bits. The result
// names the record file, so any change here would detach existing records from their collections.
std::string hashKey(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace

// Both progress vectors get one zero entry per parsed level. The accessors check a number against
// count() and then index these vectors directly, so the sizes must stay equal.
OwnCollection OwnCollection::fromText(std::string name, std::string_view text) {
  OwnCollection c;
  c.name_ = std::move(name);
  c.key_ = hashKey(text);
  c.parsed_ = search::LevelCollection::parse(text);
  c.best_.assign(c.parsed_.levels.size(), 0);
  c.proved_.assign(c.parsed_.levels.size(), 0);
  return c;
}

std::optional<OwnCollection> OwnCollection::open(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read the collection " + file.string() + ": no such file";
    return std::nullopt;
  }
  // A file far over the reader's limit is refused before it is read into memory.
  if (size > search::LevelCollection::kMaxBytes) {
    error = file.string() + ": the file is larger than " + std::to_string(search::LevelCollection::kMaxBytes >> 20) +
            " MiB, too large for a level collection";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened has its fail bit set without end-of-file, so it is reported as
  // unreadable instead of being parsed as an empty collection.
  if (!in.good() && !in.eof()) {
    error = "cannot read the collection " + file.string();
    return std::nullopt;
  }
  OwnCollection c = fromText(file.stem().string(), text);
  if (c.count() == 0) {
    error = file.string() + " holds no playable level";
    for (const std::string& line : c.skippedLines()) error += "\n  " + line;
    return std::nullopt;
  }
  return c;
}

// Unlike the progress accessors, this throws std::out_of_range for a bad number: 0 becomes -1,
// which converts to a huge index that at() rejects.
const search::CollectionLevel& OwnCollection::level(int number) const {
  return parsed_.levels.at(static_cast<std::size_t>(number - 1));
}

std::vector<std::string> OwnCollection::skippedLines() const {
  std::vector<std::string> lines;
  for (const auto& p : parsed_.problems)
    lines.push_back(name_ + (p.line > 0 ? " line " + std::to_string(p.line) : std::string{}) + ": " + p.message);
  return lines;
}

// With best counts 12, 0, 7 the answer is 2. An empty collection also gives 1, though it has no
// such level.
int OwnCollection::firstUnsolved() const noexcept {
  for (std::size_t i = 0; i < best_.size(); ++i)
    if (best_[i] == 0) return static_cast<int>(i) + 1;
  return 1;
}

std::int32_t OwnCollection::bestSteps(int number) const noexcept {
  if (number < 1 || number > count()) return 0;
  return best_[static_cast<std::size_t>(number - 1)];
}

// Zero means unsolved, so non-positive steps are refused. With a best of 12, recording 15 changes
// nothing and recording 10 replaces it.
void OwnCollection::record(int number, std::int32_t steps) {
  if (number < 1 || number > count() || steps <= 0) return;
  std::int32_t& best = best_[static_cast<std::size_t>(number - 1)];
  if (best == 0 || steps < best) best = steps;
}

OwnCollection::Proof OwnCollection::proof(int number) const noexcept {
  if (number < 1 || number > count()) return Proof::NotYet;
  const std::int32_t p = proved_[static_cast<std::size_t>(number - 1)];
  return p > 0 ? Proof::Proved : p < 0 ? Proof::NoneFound : Proof::NotYet;
}

std::int32_t OwnCollection::provedBest(int number) const noexcept {
  return proof(number) == Proof::Proved ? proved_[static_cast<std::size_t>(number - 1)] : 0;
}

// A missing or non-positive count is stored as -1, not 0, so a search that ended without a proof
// stays distinct from one that has not ended. A later call overwrites the earlier result.
void OwnCollection::recordProof(int number, std::optional<std::int32_t> moves) {
  if (number < 1 || number > count()) return;
  proved_[static_cast<std::size_t>(number - 1)] = moves && *moves > 0 ? *moves : -1;
}

std::filesystem::path OwnCollection::recordPath(const std::filesystem::path& dataFolder) const {
  return dataFolder / "collections" / (key_ + ".txt");
}

// Lines are parsed into local vectors that replace the members only if the whole record is sound.
// One bad line therefore leaves every level unsolved and unproved, never half loaded.
void OwnCollection::load(const std::filesystem::path& dataFolder) {
  best_.assign(parsed_.levels.size(), 0);
  proved_.assign(parsed_.levels.size(), 0);
  const auto path = recordPath(dataFolder);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // never played: every level unsolved
  std::string line;
  const bool read = static_cast<bool>(std::getline(in, line));
  const bool first = read && line == kFirstRecordHeader;
  bool damaged = !read || (!first && line != kRecordHeader);
  std::vector<std::int32_t> best(best_.size(), 0);
  std::vector<std::int32_t> proved(proved_.size(), 0);
  while (!damaged && std::getline(in, line)) {
    if (line.empty()) continue;
    // In the second format "3 12 10" and "3 0 10" are accepted, while "3 12" lacks its proof and
    // "3 12 10 5" has a field too many; both mark the record damaged. If a level is listed twice,
    // the later step count wins.
    std::istringstream fields(line);
    long long number = 0, steps = 0;
    std::string proof, rest;
    // The first format has no proof field and only solved levels; the second may list a level
    // proved but not solved yet.
    if (!(fields >> number >> steps) || number < 1 || number > count() || steps < (first ? 1 : 0) ||
        steps > kMaxSteps || (!first && !(fields >> proof)) || (fields >> rest)) {
      damaged = true;
      continue;
    }
    const auto i = static_cast<std::size_t>(number - 1);
    best[i] = static_cast<std::int32_t>(steps);
    if (proof.empty() || proof == "?") continue;
    if (proof == "-") {
      proved[i] = -1;
      continue;
    }
    // stoll accepts a numeric prefix, so the number of characters used is compared with the
    // field's length: "12x" uses 2 of 3 and is damaged. Text that is no number, or is out of
    // range, throws and leaves used at 0, which cannot match a non-empty field.
    std::size_t used = 0;
    long long moves = 0;
    try {
      moves = std::stoll(proof, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != proof.size() || moves < 1 || moves > kMaxSteps)
      damaged = true;
    else
      proved[i] = static_cast<std::int32_t>(moves);
  }
  // Closed before the rename below, since Windows can refuse to rename a file that is still open.
  in.close();
  if (!damaged) {
    best_ = std::move(best);
    proved_ = std::move(proved);
    return;
  }
  // Kept aside, not overwritten: the player (or a later version) may still want what it held.
  auto aside = path;
  aside += ".damaged";
  std::error_code ec;
  // The error_code overload reports failure without throwing, so load() still finishes with the
  // zeroed progress. An earlier ".damaged" file of the same name is replaced.
  std::filesystem::rename(path, aside, ec);
  engine::Log::Error("The progress record of " + name_ + " (" + path.string() + ") is damaged" +
                     (ec ? std::string{"; it could not be moved aside"} : "; it was moved to " + aside.string()) +
                     ". Its levels start unsolved.");
}

// The result of creating the folder is not checked here; only the outcome of the write decides the
// return value.
bool OwnCollection::save(const std::filesystem::path& dataFolder) const {
  const auto path = recordPath(dataFolder);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string text{kRecordHeader};
  text += '\n';
  for (std::size_t i = 0; i < best_.size(); ++i) {
    // Levels with nothing known are left out, and load() restores them as zeros. A level proved at
    // 18 but unsolved is written as "3 0 18" if it is the third.
    if (best_[i] == 0 && proved_[i] == 0) continue;
    const std::string proof = proved_[i] > 0 ? std::to_string(proved_[i]) : proved_[i] < 0 ? "-" : "?";
    text += std::to_string(i + 1) + " " + std::to_string(best_[i]) + " " + proof + "\n";
  }
  const std::string failure = engine::writeFileAtomically(path, text);
  if (failure.empty()) return true;
  engine::Log::Error("The progress of " + name_ + " was not saved to " + path.string() + ": " + failure);
  return false;
}

}  // namespace quillon
