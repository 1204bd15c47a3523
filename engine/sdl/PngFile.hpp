/** @file Reading and writing PNG pictures as plain RGBA pixels (libpng). */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon::engine {

/** Pixels in rows from the top, four bytes (R, G, B, A) per pixel. */
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

class PngFile {
 public:
  /** Reads any PNG into RGBA. On failure the image is empty and `error` says why. */
  [[nodiscard]] static RgbaImage read(const std::filesystem::path& path, std::string& error);
  /**
   * Writes RGBA pixels. The file is written beside the target first and renamed over it, so
   * a failed write never leaves half a picture under the real name. False with `error` set
   * when the folder cannot be written.
   */
  static bool write(const std::filesystem::path& path, const RgbaImage& image, std::string& error);
};

}  // namespace quillon::engine
