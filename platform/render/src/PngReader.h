// PNG decoding through libpng's simplified reader, straight into the picture's own pixels
// (one copy of a large picture in memory, not three).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/Image.h"

namespace render::detail {

// The picture as RGBA8, rows top to bottom; nothing, with libpng's reason in `why`, when
// the data are not a PNG it can read. The caller has checked the header and the chunks.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string& why);

}  // namespace render::detail
