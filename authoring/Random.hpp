/** @file A small seeded random source whose numbers are the same with every compiler and library. */
#pragma once

#include <cstdint>

namespace quillon::authoring {

/// SplitMix64. The standard library's distributions differ between implementations, so the
/// generator draws through this to give the same levels from the same seed everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) noexcept : state_(seed) {}
  std::uint64_t next() noexcept {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A number in [0, n); n > 0.
  int below(int n) noexcept { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  /// A number in [lo, hi].
  int between(int lo, int hi) noexcept { return lo + below(hi - lo + 1); }
  /// Seed of an independent stream: the same (seed, a, b) always gives the same stream.
  static std::uint64_t mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b) noexcept {
    Random r(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0x8CB92BA72F3D8DD7ull));
    r.next();
    return r.next();
  }

 private:
  std::uint64_t state_;
};

}  // namespace quillon::authoring
