#include "gameplay/replay/ReplayVideo.h"

#include "gameplay/replay/ReplayPlayback.h"
#include "render/RenderSystem.h"
#include "video/VideoWriter.h"

namespace replay {

struct ReplayVideo::Impl {
  std::string path;
  video::VideoWriter writer;
  bool open = false, failed = false;
  double shown = 0;       // seconds of the viewing drawn so far
  long long emitted = 0;  // pictures written
  std::string error;
};

ReplayVideo::ReplayVideo(std::string path) : impl_(std::make_unique<Impl>()) { impl_->path = std::move(path); }
ReplayVideo::~ReplayVideo() = default;

void ReplayVideo::Frame() {
  Impl& v = *impl_;
  const ReplayPlayback* p = ReplayPlayback::Active();
  if (v.failed || !p) return;
  render::RenderSystem* rs = render::RenderSystem::Find();
  if (!rs) return;
  // The viewing's own time: recorded frame times, slowed in the slow motion. The video holds
  // as many of its pictures as that time needs, each the frame drawn last.
  v.shown += p->PaceSeconds();
  const long long due = static_cast<long long>(v.shown * kFps);
  if (due <= v.emitted) return;
  const render::Image img = rs->renderer().ReadFrame();
  if (img.empty()) {
    v.failed = true;
    v.error = "the renderer has no pixels (a window is needed; xvfb-run -a works)";
    return;
  }
  if (!v.open) {
    if (!v.writer.Open(v.path, img.width, img.height, kFps, v.error)) {
      v.failed = true;
      return;
    }
    v.open = true;
  }
  for (; v.emitted < due; ++v.emitted)
    if (!v.writer.Write(img.rgba.data(), img.width, img.height, v.error)) {
      v.failed = true;
      return;
    }
}

bool ReplayVideo::Finish(std::string& error) {
  Impl& v = *impl_;
  if (!v.failed && !v.open) v.error = "nothing was drawn", v.failed = true;
  std::string closeError;
  if (v.open && !v.writer.Close(closeError) && !v.failed) v.error = closeError, v.failed = true;
  v.open = false;
  if (v.failed) return error = v.error, false;
  return true;
}

long long ReplayVideo::pictures() const { return impl_->emitted; }
const std::string& ReplayVideo::codecName() const { return impl_->writer.codecName(); }

}  // namespace replay
