// Pictures: an input is the bytes of a downloaded or shipped picture.
#include <span>

#include "FuzzSupport.h"
#include "render/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::EnableConsole(false);
    engine::Log::StartCapture();
    return true;
  }();
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  // Leak checks stay on for both formats.
  std::optional<render::Image> image = render::DecodeImage(bytes, "fuzz input");
  if (image && (image->width <= 0 || image->height <= 0 || image->width > render::kMaxImageSide ||
                image->height > render::kMaxImageSide ||
                image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4))
    fuzz::Scratch::Fail("a decoded picture breaks the limits or its own size");
  engine::Log::ClearCaptured();
  return 0;
}
