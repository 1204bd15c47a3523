/** @file Reading picture files (PNG and the other formats stb_image knows) into RGBA pixels. */
#pragma once

#include <filesystem>
#include <string>

#include "engine/gl/RgbaImage.hpp"

namespace quillon::engine {

/** The one picture decoder, the same on the desktop and in the browser. */
class PictureFile {
 public:
  /** Reads a picture into RGBA. On failure the image is empty and `error` says why. */
  [[nodiscard]] static RgbaImage read(const std::filesystem::path& path, std::string& error);
};

}  // namespace quillon::engine
