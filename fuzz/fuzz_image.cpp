// Pictures: an input is the bytes of a downloaded or shipped picture.
#include <algorithm>
#include <span>

#include "FuzzSupport.h"
#include "render/ImageCodec.h"
#include "render/ImageScale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::EnableConsole(false);
    engine::Log::StartCapture();
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  // Decoded as a creative is, for a box that the input's last bytes choose (none when they
  // are zero). Leak checks stay on for both formats.
  render::PixelSize box;
  if (size >= 4) box = {data[size - 4] * 8 + data[size - 3] % 8, data[size - 2] * 8 + data[size - 1] % 8};
  std::string why;
  std::optional<render::Image> image = render::DecodeImage(bytes, "fuzz input", &why, box);
  if (!image && why.empty()) fuzz::Scratch::Fail("a refusal without a reason");
  if (image && (image->width <= 0 || image->height <= 0 || image->width > render::kMaxImageSide ||
                image->height > render::kMaxImageSide ||
                image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4))
    fuzz::Scratch::Fail("a decoded picture breaks the limits or its own size");
  // And kept as a creative is: scaled to that box.
  if (image) {
    const render::PixelSize fit = render::FitToBox(image->width, image->height, box);
    if (fit.width < 1 || fit.height < 1 || fit.width > image->width || fit.height > image->height ||
        std::max(fit.width, fit.height) > render::kMaxScaledSide)
      fuzz::Scratch::Fail("a scaled size outside the picture or the bound");
    const render::Image scaled = render::ScaleImage(std::move(*image), fit);
    if (scaled.width != fit.width || scaled.height != fit.height ||
        scaled.rgba.size() != static_cast<size_t>(fit.width) * static_cast<size_t>(fit.height) * 4)
      fuzz::Scratch::Fail("a scaled picture is not of its size");
  }
  engine::Log::ClearCaptured();
  return 0;
}
