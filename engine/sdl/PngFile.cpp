/** @file PNG reading and writing through libpng's simplified interface. */
#include "engine/sdl/PngFile.hpp"

#include <png.h>

#include <cstring>
#include <system_error>

namespace quillon::engine {

RgbaImage PngFile::read(const std::filesystem::path& path, std::string& error) {
  RgbaImage out;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    error = "cannot read picture " + path.string() + ": " + img.message;
    return out;
  }
  img.format = PNG_FORMAT_RGBA;
  // Pictures of a few thousand pixels a side are all the game uses; refuse absurd headers
  // before allocating for them.
  if (img.width == 0 || img.height == 0 || img.width > 8192 || img.height > 8192) {
    png_image_free(&img);
    error = "picture " + path.string() + " has an unusable size";
    return out;
  }
  std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
    error = "cannot decode picture " + path.string() + ": " + img.message;
    png_image_free(&img);
    return out;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.pixels = std::move(buf);
  return out;
}

bool PngFile::write(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
  if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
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
  if (!png_image_write_to_file(&img, tmp.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = "cannot write picture " + path.string() + ": " + img.message;
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot write picture " + path.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace quillon::engine
