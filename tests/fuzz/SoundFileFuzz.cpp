/** @file Fuzzing the sound file reader: any bytes give a length that is a real number of seconds, or none. */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/WavLength.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const auto seconds = quillon::engine::WavLength::seconds(in);
  if (seconds && (!std::isfinite(*seconds) || *seconds < 0)) std::abort();
  return 0;
}
