#include "JpegReader.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <memory>

#include <jpeglib.h>

namespace render::detail {

namespace {

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

// libjpeg's errors may not return: back to the setjmp of DecodeJpeg, which cleans up.
[[noreturn]] void OnError(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorExit*>(info->err);
  info->err->format_message(info, e->text);
  std::longjmp(e->jump, 1);
}

// Warnings (a file cut short, corrupt data skipped) leave a picture; nothing is printed.
void OnMessage(j_common_ptr, int) {}

// Adobe's files store CMYK inverted; each colour is its ink times the black one.
void CmykToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, unsigned width) {
  for (unsigned x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
    const unsigned k = cmyk[3];
    rgba[0] = static_cast<std::uint8_t>(cmyk[0] * k / 255);
    rgba[1] = static_cast<std::uint8_t>(cmyk[1] * k / 255);
    rgba[2] = static_cast<std::uint8_t>(cmyk[2] * k / 255);
    rgba[3] = 255;
  }
}

}  // namespace

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& why, PixelSize box) {
  jpeg_decompress_struct info{};
  ErrorExit error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.emit_message = OnMessage;
  // On the heap: what a longjmp returns to must not depend on locals changed after setjmp.
  auto out = std::make_unique<Image>();
  auto cmykRow = std::make_unique<std::vector<std::uint8_t>>();
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    why = error.text;
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (box.width > 0 && box.height > 0) {
    const PixelSize fit = FitToBox(static_cast<int>(info.image_width), static_cast<int>(info.image_height), box);
    for (unsigned denom : {8u, 4u, 2u}) {
      // libjpeg rounds a scaled side up.
      if ((info.image_width + denom - 1) / denom >= unsigned(fit.width) &&
          (info.image_height + denom - 1) / denom >= unsigned(fit.height)) {
        info.scale_num = 1;
        info.scale_denom = denom;
        break;
      }
    }
  }
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  const std::size_t stride = std::size_t(info.output_width) * 4;
  out->rgba.resize(stride * info.output_height);
  if (cmyk) cmykRow->resize(stride);
  while (info.output_scanline < info.output_height) {
    std::uint8_t* target = out->rgba.data() + stride * info.output_scanline;
    JSAMPROW row = cmyk ? cmykRow->data() : target;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (cmyk) CmykToRgba(cmykRow->data(), target, info.output_width);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return std::move(*out);
}

}  // namespace render::detail
