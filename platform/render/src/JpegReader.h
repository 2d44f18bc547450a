// JPEG decoding straight through libjpeg(-turbo), with its errors turned into a result:
// the library's own reader behind SDL_image lost memory on some damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/Image.h"

namespace render::detail {

// The picture as RGBA8, rows top to bottom; nothing, with libjpeg's reason in `why`, when
// the data are not a JPEG it can read. The caller has checked the size in the header.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& why);

}  // namespace render::detail
