/** @file The byte form of the progress record in the save file, and its checked reading. */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/ChallengeData.hpp"

namespace quillon {

/**
 * Turns a ChallengeData into the bytes of the save file and back.
 *
 * Layout, all integers little-endian whatever the machine:
 *
 *     magic      8 bytes  "QLSV" 0D 0A 1A 0A  (a text-mode copy or a truncated download
 *                                              changes these bytes, so it shows at once)
 *     version    u16      1
 *     fields     u16      number of fields that follow
 *     field      repeated:
 *       name     u8 length, then that many ASCII bytes ("levelBestSteps2", ...)
 *       type     u8       1 = one int32, 2 = array of int32
 *       count    u32      only for type 2: number of entries
 *       values   int32 x (1 or count)
 *     checksum   u32      CRC-32 (IEEE) of every byte before it
 *
 * The writer stores levelBestSteps2, levelStars2, coins and israte in that order. The reader
 * finds fields by name, skips well-formed fields it does not know (room for later fields
 * without a new version), and refuses anything else with a readable reason: wrong magic, a
 * newer version, a bad checksum, a field running past the end, a missing or repeated field,
 * an array that does not hold 750 entries, an entry outside its meaning (steps below -1,
 * stars outside -1 to 3), bytes after the checksum. It never reads outside the given bytes.
 */
class ChallengeDataCodec {
 public:
  static constexpr std::uint16_t kVersion = 1;

  /// What decode found: a record, or the reason there is none.
  struct Decoded {
    std::optional<ChallengeData> record;
    std::string error;  // empty when record holds a value
  };

  [[nodiscard]] static std::string encode(const ChallengeData& data);
  [[nodiscard]] static Decoded decode(std::string_view bytes);

  /// CRC-32 as zlib and PNG compute it; exposed so tests can forge a checksum on purpose.
  [[nodiscard]] static std::uint32_t crc32(std::string_view bytes) noexcept;
};

}  // namespace quillon
