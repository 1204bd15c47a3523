/** @file Picture decoding through stb_image. */
#include "engine/gl/PictureFile.hpp"

#include <algorithm>
#include <optional>

#include "engine/Resources.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace quillon::engine {

namespace {
// Pictures of a few thousand pixels a side are all the game uses; absurd headers are refused
// before anything is allocated for them.
constexpr int maxSide = 8192;
}  // namespace

RgbaImage PictureFile::read(const std::filesystem::path& path, std::string& error) {
  RgbaImage out;
  const std::optional<std::string> file = Resources::ReadFile(path);
  if (!file) {
    error = "cannot read picture " + path.string() + ": no such file or no access";
    return out;
  }
  const auto* bytes = reinterpret_cast<const stbi_uc*>(file->data());
  const int size = static_cast<int>(std::min<std::size_t>(file->size(), 0x7fffffff));
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    error = "cannot read picture " + path.string() + ": " + stbi_failure_reason();
    return out;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    error = "picture " + path.string() + " has an unusable size";
    return out;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!pixels) {
    error = "cannot decode picture " + path.string() + ": " + stbi_failure_reason();
    return out;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return out;
}

}  // namespace quillon::engine
