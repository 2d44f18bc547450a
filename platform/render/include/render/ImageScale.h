// Scaling pictures down to the size they are drawn at, so a large download costs no more
// memory or upload time than the view needs.
#pragma once

#include "render/Image.h"

namespace render {

// A size no picture is stored above on its long side, whatever box it is drawn in.
inline constexpr int kMaxScaledSide = 2048;

struct PixelSize {
  int width = 0;
  int height = 0;
};

// The size a `width` x `height` picture is kept at when it is drawn in a `box`: scaled by
// one factor (never up) so that it still covers the box in both directions, then bounded
// to kMaxScaledSide on its long side. A non-positive box leaves only that bound.
PixelSize FitToBox(int width, int height, PixelSize box);

// `image` resampled to `size` (RGBA8, with alpha weighting); the image itself when the size
// is its own or not positive.
Image ScaleImage(Image image, PixelSize size);

}  // namespace render
