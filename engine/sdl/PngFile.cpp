/** @file PNG writing through libpng's simplified interface. */
#include "engine/sdl/PngFile.hpp"

#include <cstring>
#include <system_error>

#include <png.h>

namespace quillon::engine {

// Checks that the pixel buffer matches the image's size, encodes it with libpng into a neighbour
// named after the target plus ".part", then renames that over the target. Each failure fills
// `error` and returns false; once encoding has been tried, the partial file is removed too.
bool PngFile::write(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
  if (image.empty() ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "no picture to write to " + path.string();
    return false;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  std::filesystem::path tmp = path;
  tmp += ".part";
  // The row stride of 0 means tightly packed rows, which the size check above guarantees.
  if (!png_image_write_to_file(&img, tmp.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = "cannot write picture " + path.string() + ": " + img.message;
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    // Built before the removal, which overwrites `ec`.
    error = "cannot write picture " + path.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace quillon::engine
