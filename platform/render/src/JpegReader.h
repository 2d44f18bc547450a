// JPEG decoding straight through libjpeg(-turbo), with its errors turned into a result.
// SDL_image's general entry picked a reader by what the bytes looked like, so a damaged
// JPEG could reach its other readers (one of which leaked).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/Image.h"
#include "render/ImageScale.h"

namespace render::detail {

// The picture as RGBA8, rows top to bottom; nothing, with libjpeg's reason in `why`, when
// the data are not a JPEG it can read. The caller has checked the size in the header.
// With a `box` (see FitToBox), decoded at 1/2, 1/4 or 1/8 of its size when that still
// covers the size it is to be scaled to.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& why, PixelSize box = {});

}  // namespace render::detail
