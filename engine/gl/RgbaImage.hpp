/** @file A picture as plain RGBA pixels, the form the renderer uploads and the back ends save. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon::engine {

/** Pixels in rows from the top, four bytes (R, G, B, A) per pixel. */
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] const std::uint8_t* at(int x, int y) const {
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

}  // namespace quillon::engine
