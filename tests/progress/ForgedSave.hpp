/** @file Test helper: hand-built save-file bytes, for files our own writer would never produce. */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/ChallengeData.hpp"
#include "progress/ChallengeDataCodec.hpp"

namespace quillon::testing {

/// Builds a save file field by field, in the documented layout, with a correct checksum, so a
/// test can make one thing wrong at a time and see it refused for that reason.
class ForgedSave {
 public:
  explicit ForgedSave(std::uint16_t version = 1) {
    out_.append("QLSV\r\n\x1a\n", 8);
    u16(version);
    u16(0);  // field count, filled in by bytes()
  }

  ForgedSave& array(std::string_view name, const std::vector<std::int32_t>& values) {
    return array(name, values, static_cast<std::uint32_t>(values.size()));
  }
  /// An array whose stated count differs from the entries that follow.
  ForgedSave& array(std::string_view name, const std::vector<std::int32_t>& values, std::uint32_t count) {
    header(name, 2);
    u32(count);
    for (std::int32_t v : values) u32(static_cast<std::uint32_t>(v));
    return *this;
  }
  ForgedSave& scalar(std::string_view name, std::int32_t value) {
    header(name, 1);
    u32(static_cast<std::uint32_t>(value));
    return *this;
  }
  ForgedSave& raw(std::string_view bytes) {
    out_.append(bytes);
    return *this;
  }
  /// The four fields of `d`, as the writer lays them out.
  ForgedSave& record(const ChallengeData& d) {
    return array("levelBestSteps2", {d.levelBestSteps2.begin(), d.levelBestSteps2.end()})
        .array("levelStars2", {d.levelStars2.begin(), d.levelStars2.end()})
        .scalar("coins", d.coins)
        .scalar("israte", d.israte);
  }
  /// Overrides the field count in the header (normally the number of fields added).
  ForgedSave& claimFields(std::uint16_t n) {
    claimed_ = n;
    return *this;
  }

  [[nodiscard]] std::string bytes() const {
    std::string b = out_;
    const std::uint16_t n = claimed_ >= 0 ? static_cast<std::uint16_t>(claimed_) : fields_;
    b[10] = static_cast<char>(n & 0xFF);
    b[11] = static_cast<char>(n >> 8);
    const std::uint32_t crc = ChallengeDataCodec::crc32(b);
    for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<char>((crc >> shift) & 0xFF));
    return b;
  }

 private:
  void header(std::string_view name, std::uint8_t type) {
    out_.push_back(static_cast<char>(name.size()));
    out_.append(name);
    out_.push_back(static_cast<char>(type));
    ++fields_;
  }
  void u16(std::uint16_t v) {
    out_.push_back(static_cast<char>(v & 0xFF));
    out_.push_back(static_cast<char>(v >> 8));
  }
  void u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<char>((v >> shift) & 0xFF));
  }

  std::string out_;
  std::uint16_t fields_ = 0;
  int claimed_ = -1;
};

/// A record in which every value derives from `n`, so a torn or mixed record shows.
inline ChallengeData numberedRecord(std::int32_t n) {
  ChallengeData d;
  for (std::size_t i = 0; i < ChallengeData::kLevels; ++i) {
    d.levelBestSteps2[i] = n + static_cast<std::int32_t>(i);
    d.levelStars2[i] = static_cast<std::int32_t>((static_cast<std::size_t>(n) + i) % 5) - 1;
  }
  d.coins = n;
  d.israte = n % 2;
  return d;
}

}  // namespace quillon::testing
