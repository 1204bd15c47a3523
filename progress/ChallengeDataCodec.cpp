/** @file Encoding and checked decoding of the save file's bytes. */
#include "progress/ChallengeDataCodec.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace quillon {

namespace {

// Turns a progress record into bytes and back. The layout is the magic, a 16-bit version, a 16-bit
// field count, the fields (name length, name, type, payload) and a CRC-32 of all that precedes it,
// with numbers stored low byte first. Encoding appends through Writer; decoding steps through
// Reader and checks the frame, version, checksum, fields, completeness and value ranges in that
// order. The first failure ends decoding with a reason and no record, so a half-filled one never
// gets out.
constexpr std::string_view kMagic{"QLSV\r\n\x1a\n", 8};

// These numbers are stored in the file, so changing one makes existing saves unreadable. The type
// alone fixes the payload's size: 4 bytes, or a 32-bit count followed by 4 bytes per entry.
enum FieldType : std::uint8_t { kInt32 = 1, kInt32Array = 2 };

// The names are the keys decoding looks for. After a rename, an old save's field would be skipped
// as unknown and then reported missing.
constexpr std::string_view kStepsName = "levelBestSteps2";
constexpr std::string_view kStarsName = "levelStars2";
constexpr std::string_view kCoinsName = "coins";
constexpr std::string_view kRateName = "israte";

// Entry n is what eight shifts make of the byte n, lowest bit first, with the reflected CRC-32
// polynomial. For n = 128 seven shifts leave 1, and the eighth yields 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

constexpr auto kCrcTable = makeCrcTable();

// [SECTION] Writing

class Writer {
 public:
  void bytes(std::string_view b) { out_.append(b); }
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
      u8(static_cast<std::uint8_t>(v >> shift));
    }
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  // The length takes a single byte, so a name must not exceed 255 bytes; the longest here has 15.
  void name(std::string_view n) {
    u8(static_cast<std::uint8_t>(n.size()));
    bytes(n);
  }
  std::string& result() { return out_; }

 private:
  std::string out_;
};

// [SECTION] Reading

// A cursor that answers "not enough bytes" instead of reading past the end.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  [[nodiscard]] std::size_t left() const noexcept { return in_.size() - pos_; }
  // Comparing with what is left, instead of adding n to the position, cannot overflow even for a
  // huge n. A refusal leaves the position and `out` untouched. The result is a view into the
  // input, not a copy.
  [[nodiscard]] bool take(std::size_t n, std::string_view& out) noexcept {
    if (n > left()) {
      return false;
    }
    out = in_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  [[nodiscard]] bool u8(std::uint8_t& v) noexcept {
    std::string_view b;
    if (!take(1, b)) {
      return false;
    }
    v = static_cast<std::uint8_t>(b[0]);
    return true;
  }
  [[nodiscard]] bool u16(std::uint16_t& v) noexcept {
    std::string_view b;
    if (!take(2, b)) {
      return false;
    }
    // The bytes 02 01 give 2 + 256 = 258.
    v = static_cast<std::uint16_t>(byte(b, 0) | (byte(b, 1) << 8));
    return true;
  }
  [[nodiscard]] bool u32(std::uint32_t& v) noexcept {
    std::string_view b;
    if (!take(4, b)) {
      return false;
    }
    v = byte(b, 0) | (byte(b, 1) << 8) | (byte(b, 2) << 16) | (byte(b, 3) << 24);
    return true;
  }
  [[nodiscard]] bool i32(std::int32_t& v) noexcept {
    std::uint32_t u = 0;
    if (!u32(u)) {
      return false;
    }
    v = static_cast<std::int32_t>(u);  // two's complement, defined since C++20
    return true;
  }

 private:
  // Goes through an unsigned byte because char may be signed: 0xFF would otherwise widen to
  // 0xFFFFFFFF and swamp the other bytes in the OR.
  static std::uint32_t byte(std::string_view b, std::size_t i) noexcept {
    return static_cast<std::uint8_t>(b[i]);
  }

  std::string_view in_;
  std::size_t pos_ = 0;
};

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

ChallengeDataCodec::Decoded failure(std::string reason) { return {std::nullopt, std::move(reason)}; }

struct FieldSeen {
  bool steps = false;
  bool stars = false;
  bool coins = false;
  bool rate = false;
};

// Reads one array field's entries straight into the record's array after checking the count.
std::string readArray(Reader& r, std::string_view name, ChallengeData::LevelArray& into) {
  std::uint32_t count = 0;
  if (!r.u32(count)) {
    return "field " + quoted(name) + " runs past the end of the file";
  }
  // Only the exact count passes, so the loop below consumes the whole payload and the next field
  // starts where it should.
  if (count != ChallengeData::kLevels) {
    return "field " + quoted(name) + " holds " + std::to_string(count) + " entries, expected " +
           std::to_string(ChallengeData::kLevels);
  }
  for (std::int32_t& v : into) {
    if (!r.i32(v)) {
      return "field " + quoted(name) + " runs past the end of the file";
    }
  }
  return {};
}

// Both bounds are inclusive. Returns an empty string when all values fit, otherwise a message
// about the first that does not.
std::string checkRange(std::string_view name, const ChallengeData::LevelArray& values, std::int32_t lowest,
                       std::int32_t highest) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < lowest || values[i] > highest) {
      return "field " + quoted(name) + " gives level " + std::to_string(i + 1) + " the value " +
             std::to_string(values[i]) + " (expected " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ")";
    }
  }
  return {};
}

}  // namespace

// Starts from all ones and inverts at the end, as standard CRC-32 does; empty input gives 0.
std::uint32_t ChallengeDataCodec::crc32(std::string_view bytes) noexcept {
  std::uint32_t c = 0xFFFFFFFFU;
  for (char ch : bytes) {
    c = kCrcTable[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFU] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFU;
}

// The size is constant because both arrays have a fixed length: 12 bytes of header, 3021 and 3017
// for the arrays, 11 and 12 for the single values and 4 for the checksum, 6077 in all.
std::string ChallengeDataCodec::encode(const ChallengeData& data) {
  Writer w;
  w.bytes(kMagic);
  w.u16(kVersion);
  // Must equal the number of fields written below, since decoding reads exactly this many and
  // rejects leftover bytes.
  w.u16(4);
  // The pairs hold pointers, so the arrays are not copied into the list.
  for (const auto& [name, values] :
       {std::pair{kStepsName, &data.levelBestSteps2}, std::pair{kStarsName, &data.levelStars2}}) {
    w.name(name);
    w.u8(kInt32Array);
    w.u32(static_cast<std::uint32_t>(values->size()));
    for (std::int32_t v : *values) {
      w.i32(v);
    }
  }
  for (const auto& [name, value] : {std::pair{kCoinsName, data.coins}, std::pair{kRateName, data.israte}}) {
    w.name(name);
    w.u8(kInt32);
    w.i32(value);
  }
  // The checksum is computed before its own bytes are appended, so it covers everything but
  // itself.
  w.u32(crc32(w.result()));
  return std::move(w.result());
}

ChallengeDataCodec::Decoded ChallengeDataCodec::decode(std::string_view bytes) {
  if (bytes.empty()) {
    return failure("the file is empty");
  }
  // Sixteen bytes hold the magic, version, count and checksum. Past this test the header reads
  // cannot fail and subtracting 4 from the size cannot wrap.
  if (bytes.size() < kMagic.size() + 2 + 2 + 4) {
    return failure("the file is too short to be a save file (" + std::to_string(bytes.size()) + " bytes)");
  }
  // The magic contains both CR LF and a lone LF, so a copy that converted line ends is refused
  // here.
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    return failure("the file is not a Quillon save file");
  }

  Reader r(bytes);
  std::string_view skipped;
  (void)r.take(kMagic.size(), skipped);
  std::uint16_t version = 0;
  std::uint16_t fieldCount = 0;
  (void)r.u16(version);
  (void)r.u16(fieldCount);
  if (version == 0 || version > kVersion) {
    return failure("the file has format version " + std::to_string(version) + ", this build reads version " +
                   std::to_string(kVersion));
  }

  // The checksum covers everything before it; checking it first means a damaged file is
  // reported as damaged rather than as whichever field happened to break.
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  std::uint32_t stored = 0;
  (void)tail.u32(stored);
  if (stored != crc32(body)) {
    return failure("the file is damaged (checksum mismatch)");
  }

  // Starts after the 12 header bytes and ends before the checksum, so no field can read into it.
  Reader fields(body.substr(kMagic.size() + 4));
  ChallengeData data;
  FieldSeen seen;
  for (std::uint16_t f = 0; f < fieldCount; ++f) {
    std::uint8_t nameLength = 0;
    std::string_view name;
    std::uint8_t type = 0;
    if (!fields.u8(nameLength) || !fields.take(nameLength, name) || !fields.u8(type)) {
      return failure("field " + std::to_string(f + 1) + " of " + std::to_string(fieldCount) +
                     " runs past the end of the file");
    }
    // Null marks an unknown name. Such a field is skipped by its type further down and is exempt
    // from the duplicate and type checks.
    bool* flag = name == kStepsName   ? &seen.steps
                 : name == kStarsName ? &seen.stars
                 : name == kCoinsName ? &seen.coins
                 : name == kRateName  ? &seen.rate
                                      : nullptr;
    if (flag != nullptr && *flag) {
      return failure("field " + quoted(name) + " appears twice");
    }
    const bool isArray = name == kStepsName || name == kStarsName;
    if (flag != nullptr && type != (isArray ? kInt32Array : kInt32)) {
      return failure("field " + quoted(name) + " has type " + std::to_string(type) + ", expected " +
                     std::to_string(isArray ? kInt32Array : kInt32));
    }
    std::string problem;
    if (name == kStepsName) {
      problem = readArray(fields, name, data.levelBestSteps2);
    } else if (name == kStarsName) {
      problem = readArray(fields, name, data.levelStars2);
    } else if (name == kCoinsName || name == kRateName) {
      if (!fields.i32(name == kCoinsName ? data.coins : data.israte)) {
        problem = "field " + quoted(name) + " runs past the end of the file";
      }
    } else if (type == kInt32) {
      std::string_view ignored;
      if (!fields.take(4, ignored)) {
        problem = "field " + quoted(name) + " runs past the end of the file";
      }
    } else if (type == kInt32Array) {
      std::uint32_t count = 0;
      std::string_view ignored;
      // 64-bit size arithmetic: count * 4 cannot wrap around.
      if (!fields.u32(count) || !fields.take(std::size_t{count} * 4U, ignored)) {
        problem = "field " + quoted(name) + " runs past the end of the file";
      }
    } else {
      // Without a known type the payload's length is unknown, so the next field cannot be found.
      problem = "field " + quoted(name) + " has unknown type " + std::to_string(type);
    }
    if (!problem.empty()) {
      return failure(std::move(problem));
    }
    if (flag != nullptr) {
      *flag = true;
    }
  }
  // Leftover bytes mean that the field count and the content disagree.
  if (fields.left() != 0) {
    return failure(std::to_string(fields.left()) + " unexpected bytes after the last field");
  }
  for (const auto& [present, name] : {std::pair{seen.steps, kStepsName}, std::pair{seen.stars, kStarsName},
                                      std::pair{seen.coins, kCoinsName}, std::pair{seen.rate, kRateName}}) {
    if (!present) {
      return failure("field " + quoted(name) + " is missing");
    }
  }
  // The upper bound is the type's own maximum, so only values below -1 fail.
  if (auto problem = checkRange(kStepsName, data.levelBestSteps2, -1, INT32_MAX); !problem.empty()) {
    return failure(std::move(problem));
  }
  if (auto problem = checkRange(kStarsName, data.levelStars2, -1, 3); !problem.empty()) {
    return failure(std::move(problem));
  }
  return {data, {}};
}

}  // namespace quillon
