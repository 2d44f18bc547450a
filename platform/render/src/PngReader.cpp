/*
 * Decodes a PNG in memory into an RGBA8 Image: the first libpng call reads the header, the second
 * writes the pixels.
 */
#include "PngReader.h"

#include <png.h>

namespace render::detail {

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string& why) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Both calls free libpng's state themselves when they fail.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    why = png.message;
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = static_cast<int>(png.width);
  out.height = static_cast<int>(png.height);
  // The size follows from png.format, so that is set first: 4 bytes a pixel.
  out.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
    why = png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return out;
}

}  // namespace render::detail
