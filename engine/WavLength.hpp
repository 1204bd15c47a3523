/** @file The playing time of a PCM WAV file, read from its header chunks alone. */
#pragma once

#include <istream>
#include <optional>

namespace quillon::engine {

/**
 * Reads the RIFF chunks up to "data" and gives its length in seconds (data bytes over the
 * "fmt " chunk's byte rate). Nothing when the stream is not such a file: no RIFF/WAVE header,
 * no "fmt " before "data", a zero byte rate, or chunks that run past the end. Only the headers
 * are read, whatever the file's size; every chunk moves the reading on, so it always ends.
 */
class WavLength {
 public:
  [[nodiscard]] static std::optional<float> seconds(std::istream& in);
};

}  // namespace quillon::engine
