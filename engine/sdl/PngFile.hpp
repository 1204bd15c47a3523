/** @file Writing PNG pictures from plain RGBA pixels (libpng), for screenshots and level thumbnails. */
#pragma once

#include <filesystem>
#include <string>

#include "engine/gl/RgbaImage.hpp"

namespace quillon::engine {

class PngFile {
 public:
  /**
   * Writes RGBA pixels. The file is written beside the target first and renamed over it, so
   * a failed write never leaves half a picture under the real name. False with `error` set
   * when the folder cannot be written.
   */
  static bool write(const std::filesystem::path& path, const RgbaImage& image, std::string& error);
};

}  // namespace quillon::engine
