/*
 * Turns PNG and JPEG bytes into RGBA8 pictures and writes pictures back as PNG. A decode picks the
 * format from the first bytes, reads the size out of the header by hand and checks it, and only
 * then hands the bytes to libpng or libjpeg, so a huge claimed size is refused before its pixels
 * are allocated. The shorter overloads and LoadImageFile all end in the full DecodeImage, and
 * SavePng goes through EncodePng.
 */
#include "render/ImageCodec.h"

#include <cstring>

#include "JpegReader.h"
#include "PngReader.h"
#include "engine/Files.h"
#include "engine/Log.h"

// The PNG writer is compiled here, static, so no other copy of stb clashes with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace render {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int BigEndian16(const std::uint8_t* p) { return (int(p[0]) << 8) | p[1]; }

struct Size {
  long long width = 0, height = 0;
};

// The IHDR chunk must come first, right after the signature.
std::optional<Size> PngSize(std::span<const std::uint8_t> b) {
  // 24 bytes hold the signature (8), the chunk's length and type (4 + 4) and the two sides (4 +
  // 4), so the type sits at 12, the width at 16 and the height at 20.
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return Size{BigEndian32(b.data() + 16), BigEndian32(b.data() + 20)};
}

// Every chunk must lie within the bytes, up to IEND: a PNG reader may go on
// reading a chunk that claims more bytes than the file has, and never returns.
bool PngChunksFit(std::span<const std::uint8_t> b) {
  // Starts behind the signature. A chunk takes 12 bytes (length, type, checksum) plus its data:
  // one at 8 with 13 data bytes is followed by the next at 33.
  size_t at = 8;
  while (at + 12 <= b.size()) {
    const long long length = BigEndian32(b.data() + at);
    // The loop condition keeps b.size() - at - 12 from wrapping below zero.
    if (length < 0 || length > 0x7fffffffLL || size_t(length) > b.size() - at - 12) return false;
    const bool end = std::memcmp(b.data() + at + 4, "IEND", 4) == 0;
    at += 12 + size_t(length);
    if (end) return true;
  }
  return false;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
std::optional<Size> JpegSize(std::span<const std::uint8_t> b) {
  // Skips the start-of-image marker, which SniffImageFormat has matched.
  size_t i = 2;
  while (i + 1 < b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      // One byte only: the second 0xFF may itself begin the marker.
      ++i;
      continue;
    }
    i += 2;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan data before any frame
    if (i + 2 > b.size()) return std::nullopt;
    int length = BigEndian16(b.data() + i);
    if (length < 2) return std::nullopt;
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) lie in the range of the
    // frame markers but hold no size.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || i + 7 > b.size()) return std::nullopt;
      // After the length (2 bytes) and the precision (1) comes the height, then the width: offsets
      // 3 and 5.
      return Size{BigEndian16(b.data() + i + 5), BigEndian16(b.data() + i + 3)};
    }
    // The length counts its own two bytes, so this lands on the next marker.
    i += size_t(length);
  }
  return std::nullopt;
}

// The sides are tested first, so only bounded numbers are multiplied; two raw 32-bit PNG sides
// could overflow the product.
bool WithinLimits(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

}  // namespace

ImageFormat SniffImageFormat(std::span<const std::uint8_t> b) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ImageFormat::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& label, std::string* why,
                                 PixelSize box) {
  // With `why` the caller gets the reason and nothing is logged here; without it the reason
  // becomes a warning.
  auto fail = [&](std::string text) -> std::optional<Image> {
    if (why) {
      *why = std::move(text);
    } else {
      engine::Log::Warning(text);
    }
    return std::nullopt;
  };
  ImageFormat format = SniffImageFormat(bytes);
  if (format == ImageFormat::Unknown) return fail("Picture " + label + " is neither PNG nor JPEG");
  std::optional<Size> size = format == ImageFormat::Png ? PngSize(bytes) : JpegSize(bytes);
  if (format == ImageFormat::Png && size && !PngChunksFit(bytes))
    return fail("Picture " + label + " is cut short or has a damaged chunk");
  if (!size) return fail("Picture " + label + " has a damaged header");
  if (!WithinLimits(size->width, size->height))
    return fail("Picture " + label + " is too large: " + std::to_string(size->width) + "x" +
                std::to_string(size->height));
  if (bytes.size() > size_t(INT32_MAX)) return fail("Picture " + label + " is too large a file");

  std::string reason;
  std::optional<Image> out =
      format == ImageFormat::Png ? detail::DecodePng(bytes, reason) : detail::DecodeJpeg(bytes, reason, box);
  if (!out) return fail("Picture " + label + " could not be decoded: " + reason);
  // Checked again on what the decoder produced, which rests on its own reading of the header.
  if (!WithinLimits(out->width, out->height)) return fail("Picture " + label + " is too large");
  return out;
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& label) {
  return DecodeImage(bytes, label, nullptr);
}

std::optional<Image> DecodeImage(const std::string& bytes, const std::string& label) {
  return DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), label);
}

std::optional<Image> LoadImageFile(const std::string& path) {
  std::string why;
  auto bytes = engine::Files::ReadAll(path, engine::Files::kMediaFileLimit, &why);
  if (!bytes) {
    engine::Log::Warning("Picture " + path + " cannot be read: " + why);
    return std::nullopt;
  }
  return DecodeImage(*bytes, path);
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  // The writer trusts the sides it is given, so a buffer of another size would be read past its
  // end. Empty bytes mean failure, which SavePng relies on.
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return out;
  auto append = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
    const auto* p = static_cast<const std::uint8_t*>(data);
    v->insert(v->end(), p, p + size);
  };
  // Bytes appended before a failure are dropped, so half a file is never returned.
  if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

bool SavePng(const Image& image, const std::string& path) {
  std::vector<std::uint8_t> png = EncodePng(image);
  if (png.empty()) {
    engine::Log::Error("Cannot encode the picture for " + path);
    return false;
  }
  if (!engine::Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    engine::Log::Error("Cannot write " + path);
    return false;
  }
  return true;
}

void FlipRows(Image& image) {
  if (image.empty()) return;
  size_t row = size_t(image.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps from both ends towards the middle; of 5 rows, 0 and 4 then 1 and 3 change places and row
  // 2 stays.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.rgba.data() + row * size_t(top);
    std::uint8_t* b = image.rgba.data() + row * size_t(bottom);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace render
