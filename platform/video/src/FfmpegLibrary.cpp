#include "FfmpegLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace video::detail {

namespace {

struct Loaded {
  FfmpegLibrary table;
  bool ok = false;
  std::string error;
};

std::atomic<bool> gLoaded{false};

// The libraries of the headers we were built with (their major versions), each after the ones
// it needs. They stay open for the process, like libraries linked at start.
Loaded Load() {
  Loaded l;
  const std::string libs[] = {
      "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
      "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
      "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
      "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
  };
  void* handles[std::size(libs)] = {};
  for (size_t i = 0; i < std::size(libs); ++i) {
    handles[i] = ::dlopen(libs[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* why = ::dlerror();
      l.error = "the video library " + libs[i] + " could not be loaded" + (why ? std::string(" (") + why + ")" : "");
      return l;
    }
  }
  auto find = [&](const char* name) -> void* {
    for (void* h : handles)
      if (void* f = ::dlsym(h, name)) return f;
    return nullptr;
  };
#define VIDEO_FFMPEG_FIND(name)                                                   \
  l.table.name = reinterpret_cast<decltype(&::name)>(find(#name));                \
  if (!l.table.name) {                                                            \
    l.error = "the video libraries have no " #name " (another FFmpeg than ours)"; \
    return l;                                                                     \
  }
  VIDEO_FFMPEG_FUNCTIONS(VIDEO_FFMPEG_FIND)
#undef VIDEO_FFMPEG_FIND
  // FFmpeg's own messages would reach the console from the worker threads; the player logs
  // the reason of each failure on the frame thread instead.
  l.table.av_log_set_level(AV_LOG_QUIET);
  l.ok = true;
  return l;
}

const Loaded& Library() {
  static const Loaded l = [] {
    Loaded loaded = Load();
    gLoaded.store(true);
    return loaded;
  }();
  return l;
}

}  // namespace

const FfmpegLibrary* LoadFfmpeg(std::string* error) {
  const Loaded& l = Library();
  if (!l.ok) {
    if (error) *error = l.error;
    return nullptr;
  }
  return &l.table;
}

const FfmpegLibrary& Ffmpeg() { return Library().table; }

bool FfmpegLoaded() { return gLoaded.load(); }

}  // namespace video::detail
