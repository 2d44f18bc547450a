#include "render/ImageScale.h"

#include <algorithm>
#include <cmath>

// The resampler is compiled here, static, so no other copy of stb clashes with it.
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace render {

PixelSize FitToBox(int width, int height, PixelSize box) {
  if (width <= 0 || height <= 0) return {0, 0};
  double scale = 1.0;
  if (box.width > 0 && box.height > 0)
    scale = std::min(1.0, std::max(double(box.width) / width, double(box.height) / height));
  scale = std::min(scale, double(kMaxScaledSide) / std::max(width, height));
  auto side = [&](int n) { return std::max(1, int(std::lround(n * scale))); };
  return scale >= 1.0 ? PixelSize{width, height} : PixelSize{side(width), side(height)};
}

Image ScaleImage(Image image, PixelSize size) {
  if (image.empty() || size.width <= 0 || size.height <= 0 ||
      (size.width == image.width && size.height == image.height) ||
      image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    return image;
  Image out;
  out.width = size.width;
  out.height = size.height;
  out.rgba.resize(size_t(size.width) * size_t(size.height) * 4);
  // Alpha channel 3, weighted: transparent pixels lend no colour to their neighbours.
  if (!stbir_resize_uint8_srgb(image.rgba.data(), image.width, image.height, image.width * 4, out.rgba.data(),
                               out.width, out.height, out.width * 4, 4, 3, 0))
    return image;
  return out;
}

}  // namespace render
