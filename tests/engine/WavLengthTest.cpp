/** @file The WAV header walk: lengths of well-formed files, nothing for broken ones. */
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/WavLength.hpp"

namespace quillon::engine {
namespace {

// Builds small WAV files as byte strings and checks the length in seconds read from them, which is
// the data chunk's size divided by the byte rate. The helpers nest: numbers become four bytes with
// the lowest first, chunks wrap a body, and the RIFF header wraps the chunks.
std::string u32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFU);
  return s;
}

// The size is given apart from the body, so a header can claim more than is there. The padding
// follows the real body: "abc" gets one zero byte while its stated size stays 3.
std::string chunk(const std::string& id, const std::string& body, std::uint32_t size) {
  return id + u32(size) + body + ((body.size() & 1U) ? std::string(1, '\0') : std::string());
}

// A "fmt " body of 16 bytes with the given byte rate (the other fields are not read).
std::string fmt(std::uint32_t byteRate) { return std::string(8, '\x01') + u32(byteRate) + std::string(4, '\x02'); }

// The leading 4 counts the "WAVE" mark, which belongs to the RIFF size.
std::string riff(const std::string& chunks) {
  return "RIFF" + u32(4 + static_cast<std::uint32_t>(chunks.size())) + "WAVE" + chunks;
}

TEST(WavLength, LengthsOfWellFormedFilesAndNothingForBrokenOnes) {
  // The lengths come from the stated sizes, not the bytes present: 44100 / 44100 = 1 with a body
  // of 8 bytes, and 250 / 1000 = 0.25 with none. These quotients are exact as floats, so plain
  // equality will do.
  const struct {
    const char* what;
    std::string bytes;
    std::optional<float> seconds;
  } cases[] = {
      {"one second", riff(chunk("fmt ", fmt(44100), 16) + chunk("data", std::string(8, '\0'), 44100)), 1.0f},
      {"an odd LIST chunk first, padded",
       riff(chunk("LIST", "abc", 3) + chunk("fmt ", fmt(1000), 16) + chunk("data", "", 250)), 0.25f},
      {"a longer fmt chunk", riff(chunk("fmt ", fmt(2000) + "xy", 18) + chunk("data", "", 1000)), 0.5f},
      {"no data chunk", riff(chunk("fmt ", fmt(44100), 16)), std::nullopt},
      {"data before fmt", riff(chunk("data", "", 10) + chunk("fmt ", fmt(44100), 16)), std::nullopt},
      {"a zero byte rate", riff(chunk("fmt ", fmt(0), 16) + chunk("data", "", 10)), std::nullopt},
      {"a fmt chunk too short", riff(chunk("fmt ", "abcd", 4) + chunk("data", "", 10)), std::nullopt},
      {"a chunk claiming 4 GB", riff(chunk("junk", "", 0xFFFFFFFFU) + chunk("fmt ", fmt(1), 16)), std::nullopt},
      {"not RIFF", "RIFX" + u32(4) + "WAVE", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.bytes);
    EXPECT_EQ(WavLength::seconds(in), c.seconds);
  }
}

}  // namespace
}  // namespace quillon::engine
