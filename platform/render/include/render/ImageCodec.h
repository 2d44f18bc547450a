// Decoding PNG and JPEG pictures into RGBA8 images, and writing PNG files.
//
// Decoding goes straight through libpng and libjpeg-turbo. Bytes from the network are
// untrusted: only PNG and JPEG signatures are accepted, and the size in the
// header is checked against the limits before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/Image.h"
#include "render/ImageScale.h"

namespace render {

inline constexpr int kMaxImageSide = 8192;
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

enum class ImageFormat { Unknown, Png, Jpeg };

// The format told by the first bytes.
ImageFormat SniffImageFormat(std::span<const std::uint8_t> bytes);

// The picture in `bytes`; nullopt (and a warning naming `label`) when the bytes are not a
// PNG or JPEG, are damaged, or the picture exceeds the limits.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& label = "image");
// The same, with the reason for nullopt in `why` instead of the log (which belongs to the
// frame thread): for decoding on another thread. Given a `box` the picture is meant to be
// scaled into (FitToBox), a JPEG may come out smaller by a power of two while it still
// covers that size: it is decoded at the smaller size, with a fraction of the memory.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& label, std::string* why,
                                 PixelSize box = {});
std::optional<Image> DecodeImage(const std::string& bytes, const std::string& label = "image");
// Reads and decodes a file.
std::optional<Image> LoadImageFile(const std::string& path);

// PNG bytes of an image; empty when the image is empty or malformed.
std::vector<std::uint8_t> EncodePng(const Image& image);
// Writes a PNG file (safely: a temporary file renamed over the target). False on failure.
bool SavePng(const Image& image, const std::string& path);

// Rows top to bottom from rows bottom to top (and back), in place.
void FlipRows(Image& image);

}  // namespace render
