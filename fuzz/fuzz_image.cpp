// Pictures: an input is the bytes of a downloaded or shipped picture.
#include <sanitizer/lsan_interface.h>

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
  // SDL_image 2.6.3's JPEG reader loses 16-byte blocks on some damaged files, inside the
  // library; its allocations are left out of the leak check so the fuzzer can go on. PNG
  // decoding, and everything of ours around either, stays checked.
  const bool jpeg = render::SniffImageFormat(bytes) == render::ImageFormat::Jpeg;
  if (jpeg) __lsan_disable();
  std::optional<render::Image> image = render::DecodeImage(bytes, "fuzz input");
  if (jpeg) __lsan_enable();
  if (image && (image->width <= 0 || image->height <= 0 || image->width > render::kMaxImageSide ||
                image->height > render::kMaxImageSide ||
                image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4))
    fuzz::Scratch::Fail("a decoded picture breaks the limits or its own size");
  engine::Log::ClearCaptured();
  return 0;
}
