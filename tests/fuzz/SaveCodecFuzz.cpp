/** @file Fuzzing the save file codec: any bytes decode to a record or a reason, and a record encodes to bytes that
 * decode to it. */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/ChallengeDataCodec.hpp"

using quillon::ChallengeDataCodec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = ChallengeDataCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!decoded.record) {
    if (decoded.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const auto again = ChallengeDataCodec::decode(ChallengeDataCodec::encode(*decoded.record));
  if (!again.record || !(*again.record == *decoded.record)) std::abort();
  return 0;
}
