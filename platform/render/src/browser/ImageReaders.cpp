// PNG and JPEG decoding in the browser build through stb_image (its libraries have no libpng
// or libjpeg). ImageCodec.cpp has already checked the header, the chunks and the size limits.
#include <cstring>
#include <memory>

#include "JpegReader.h"
#include "PngReader.h"
#include "render/ImageCodec.h"

// Static, and only the two formats we read, so no other copy of stb clashes with this one.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS render::kMaxImageSide
#include <stb_image.h>

namespace render::detail {

namespace {

std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string& why) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    why = reason ? reason : "unknown error";
    return std::nullopt;
  }
  Image out;
  out.width = width;
  out.height = height;
  out.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  std::memcpy(out.rgba.data(), pixels.get(), out.rgba.size());
  return out;
}

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string& why) { return Decode(bytes, why); }

// stb has no scaled decoding: the whole picture comes back, and the caller scales it to its box.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& why, PixelSize) {
  return Decode(bytes, why);
}

}  // namespace render::detail
