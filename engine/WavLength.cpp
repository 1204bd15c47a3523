/** @file Walking a WAV file's RIFF chunks to its "data" chunk. */
#include "engine/WavLength.hpp"

#include <cstdint>
#include <cstring>

namespace quillon::engine {

namespace {
// Works out a playing time by stepping from chunk to chunk, remembering the byte rate from "fmt "
// until "data" gives the byte count; the sample data itself is never read.
std::uint32_t littleEndian32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8U |
         static_cast<std::uint32_t>(b[2]) << 16U | static_cast<std::uint32_t>(b[3]) << 24U;
}
}  // namespace

std::optional<float> WavLength::seconds(std::istream& in) {
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return std::nullopt;
  // Zero also stands for "no fmt chunk yet", so one test at "data" covers both cases.
  std::uint32_t byteRate = 0;
  for (;;) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
    const std::uint32_t size = littleEndian32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      return static_cast<float>(size) / static_cast<float>(byteRate);
    }
    std::uint64_t skip = size + (size & 1U);  // chunks are padded to an even length
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      // For 16-bit stereo at 44100 Hz this is 176400, so 352800 data bytes give 2 seconds.
      byteRate = littleEndian32(fmt + 8);
      // These 16 bytes are already consumed; an 18-byte chunk leaves 2 to skip.
      skip -= 16;
    }
    if (skip > 0 && !in.seekg(static_cast<std::streamoff>(skip), std::ios::cur)) return std::nullopt;
  }
}

}  // namespace quillon::engine
