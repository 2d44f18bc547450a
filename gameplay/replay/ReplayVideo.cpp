#include "gameplay/replay/ReplayVideo.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/Files.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "render/RenderSystem.h"
#include "video/VideoWriter.h"

namespace replay {

namespace {
// Pictures waiting for the encoder; past this the frame loop waits for it (it keeps up
// several times over, so a viewing never does).
constexpr std::size_t kMostWaiting = 16;
}  // namespace

// The encoder and the file's writes run on a worker of their own: the frame thread only
// reads the picture back and hands it over.
struct ReplayVideo::Impl {
  std::string path;
  video::VideoWriter writer;
  double shown = 0;       // seconds of the viewing drawn so far
  long long emitted = 0;  // pictures handed over
  bool started = false;

  std::mutex m;
  std::condition_variable cv;
  std::deque<std::pair<render::Image, int>> queue;  // a picture and how many times it is shown
  bool closing = false, failed = false;
  std::string error;
  std::string codec;
  std::thread worker;

  void Fail(std::string why) {
    std::lock_guard<std::mutex> lock(m);
    if (!failed) error = std::move(why);
    failed = true;
  }

  void Work() {
    bool open = false;
    for (;;) {
      std::pair<render::Image, int> item;
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return closing || !queue.empty(); });
        if (queue.empty()) break;
        item = std::move(queue.front());
        queue.pop_front();
      }
      cv.notify_all();
      std::string why;
      const render::Image& img = item.first;
      if (!open) {
        engine::Files::MakeDirs(std::filesystem::path(path).parent_path().string());
        if (!writer.Open(path, img.width, img.height, kFps, why)) return Fail(why);
        open = true;
        std::lock_guard<std::mutex> lock(m);
        codec = writer.codecName();
      }
      for (int i = 0; i < item.second; ++i)
        if (!writer.Write(img.rgba.data(), img.width, img.height, why)) return Fail(why);
    }
    std::string why;
    if (!open) return Fail("nothing was drawn");
    if (!writer.Close(why)) Fail(why);
  }
};

ReplayVideo::ReplayVideo(std::string path) : impl_(std::make_unique<Impl>()) { impl_->path = std::move(path); }

ReplayVideo::~ReplayVideo() {
  std::string ignored;
  Finish(ignored);
}

void ReplayVideo::Frame() {
  Impl& v = *impl_;
  const ReplayPlayback* p = ReplayPlayback::Active();
  if (!p || v.closing) return;
  {
    std::lock_guard<std::mutex> lock(v.m);
    if (v.failed) return;
  }
  render::RenderSystem* rs = render::RenderSystem::Find();
  if (!rs) return v.Fail("no renderer");
  // The viewing's own time: recorded frame times, slowed in the slow motion. The video holds
  // as many of its pictures as that time needs, each the frame drawn last.
  v.shown += p->PaceSeconds();
  const long long due = static_cast<long long>(v.shown * kFps);
  if (due <= v.emitted) return;
  render::Image img = rs->renderer().ReadFrame();
  if (img.empty()) return v.Fail("the renderer has no pixels (a window is needed; xvfb-run -a works)");
  if (!v.started) {
    v.started = true;
    v.worker = std::thread([&v] { v.Work(); });
  }
  const int times = static_cast<int>(due - v.emitted);
  v.emitted = due;
  std::unique_lock<std::mutex> lock(v.m);
  v.cv.wait(lock, [&] { return v.queue.size() < kMostWaiting || v.failed; });
  v.queue.emplace_back(std::move(img), times);
  lock.unlock();
  v.cv.notify_all();
}

bool ReplayVideo::Finish(std::string& error) {
  Impl& v = *impl_;
  if (!v.closing) {
    {
      std::lock_guard<std::mutex> lock(v.m);
      v.closing = true;
    }
    v.cv.notify_all();
    if (v.worker.joinable()) v.worker.join();
    if (!v.started) v.Fail("nothing was drawn");
  }
  std::lock_guard<std::mutex> lock(v.m);
  if (v.failed) return error = v.error, false;
  return true;
}

long long ReplayVideo::pictures() const { return impl_->emitted; }

const std::string& ReplayVideo::codecName() const {
  std::lock_guard<std::mutex> lock(impl_->m);
  return impl_->codec;
}

}  // namespace replay
