/*
 * Paints an RGB picture in memory pixel by pixel, then hands the whole buffer to stb to be written
 * as a PNG. The two macros must stand before the stb include, because they make the header supply
 * its function bodies here, as static ones.
 */
#include "Placeholder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

namespace productserver {

bool WritePlaceholderPng(const std::filesystem::path& file, int width, int height, Rgb base, int variant) {
  std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // The position repeats every three variants: on a width of 300 the centre lies at 90, 150 or
  // 210.
  const float cx = width * (0.3f + 0.2f * static_cast<float>(variant % 3));
  const float cy = height * 0.5f;
  const float radius = std::min(width, height) * 0.3f;
  // Goes halfway to white, so the byte cannot overflow: 100 becomes 177 and 255 stays 255.
  auto lighten = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) / 2); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
      const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      Rgb c = base;
      if (dx * dx + dy * dy < radius * radius) c = {lighten(base.r), lighten(base.g), lighten(base.b)};
      else if (y > height * 3 / 4) c = {static_cast<std::uint8_t>(base.r / 2), static_cast<std::uint8_t>(base.g / 2),
                                        static_cast<std::uint8_t>(base.b / 2)};
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  std::error_code ec;
  // The error code is not read: if the folder is missing, the write below fails and returns false.
  std::filesystem::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.string().c_str(), width, height, 3, px.data(), width * 3) != 0;
}

} // namespace productserver
