#include "../FfmpegLibrary.h"

// In the browser FFmpeg is linked into the page: the table points at its functions at once.
namespace video::detail {

namespace {

FfmpegLibrary Table() {
  FfmpegLibrary t;
#define VIDEO_FFMPEG_ADDRESS(name) t.name = &::name;
  VIDEO_FFMPEG_FUNCTIONS(VIDEO_FFMPEG_ADDRESS)
#undef VIDEO_FFMPEG_ADDRESS
  t.av_log_set_level(AV_LOG_QUIET);
  return t;
}

const FfmpegLibrary& Library() {
  static const FfmpegLibrary table = Table();
  return table;
}

}  // namespace

const FfmpegLibrary* LoadFfmpeg(std::string*) { return &Library(); }
const FfmpegLibrary& Ffmpeg() { return Library(); }
bool FfmpegLoaded() { return true; }

}  // namespace video::detail
