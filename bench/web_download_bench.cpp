// Menu frames while a 20 MB creative downloads from a loopback server, beside idle frames of
// the same menu in the same run. Two ways are measured: the web kit's (curl on the frame
// thread, the file's work on the web system's file thread), and a reference that writes
// each piece to the file inside the frame, as a download did before. Counters:
// idle_frame_us, download_frame_us (mean of the frames until the file is in place),
// worst_frame_us and idle_worst_us, frames (per download), and ratio = download frame /
// idle frame; worst_frame_cpu_us is the frame thread's own time in its costliest download
// frame (a frame that waits on the disk shows a wall time far above it; on a shared machine
// so does one that was merely preempted).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <thread>

#include "HeadlessWorld.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "web/WebRequest.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kCreativeBytes = 20u * 1000 * 1000;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Serves the creative from memory on a free loopback port.
class CreativeServer {
 public:
  CreativeServer() : bytes_(kCreativeBytes, '\0') {
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>((i * 131) >> 7);
    http_.Get("/creative.mp4", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(bytes_, "video/mp4");
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~CreativeServer() {
    http_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/creative.mp4"; }
  int port() const { return port_; }

 private:
  std::string bytes_;
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

struct MenuWorld : bench_support::HeadlessWorld {
  MenuWorld() {
    TolvarInteractive::Shared::SharedUtils::EnableLogs() = false;
    // Nothing answers on port 1: the menu's own exchanges fail at once and change nothing.
    TolvarInteractive::Ludora::Settings::LUDSettings::Instance().ServerBaseURL = "http://127.0.0.1:1";
    world->LoadScene("MainMenu");
    for (int i = 0; i < 60; ++i) Frame();  // past the first frames' loads and failed exchanges
  }
  double TimedFrame() {
    const auto start = Clock::now();
    Frame();
    return Micros(Clock::now() - start);
  }
};

// The reference: curl polled in the frame, each piece written to the temporary inside the
// frame, the temporary renamed in the frame that ends the transfer.
class FrameThreadDownload {
 public:
  FrameThreadDownload(const std::string& url, std::string target) : target_(std::move(target)) {
    part_ = target_ + ".part";
    fd_ = open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &FrameThreadDownload::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(multi_, easy_);
  }
  ~FrameThreadDownload() {
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    if (fd_ >= 0) close(fd_);
  }
  // One frame's share; true once the file is in place.
  bool Step() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    if (running) return false;
    close(fd_);
    fd_ = -1;
    std::rename(part_.c_str(), target_.c_str());
    return true;
  }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* d = static_cast<FrameThreadDownload*>(self);
    const size_t n = size * count;
    return write(d->fd_, data, n) == static_cast<ssize_t>(n) ? n : 0;
  }
  std::string target_, part_;
  int fd_ = -1;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
};

constexpr int kIdleFrames = 120;

struct Figures {
  double idle = 0, download = 0, worst = 0, idleWorst = 0, worstCpu = 0;
  long idleFrames = 0, downloadFrames = 0, downloads = 0;
  void Report(benchmark::State& state) const {
    const double idleMean = idle / std::max(1L, idleFrames);
    const double downloadMean = download / std::max(1L, downloadFrames);
    state.counters["idle_frame_us"] = idleMean;
    state.counters["download_frame_us"] = downloadMean;
    state.counters["worst_frame_us"] = worst;
    state.counters["idle_worst_us"] = idleWorst;
    state.counters["worst_frame_cpu_us"] = worstCpu;
    state.counters["frames"] = static_cast<double>(downloadFrames) / std::max(1L, downloads);
    state.counters["ratio"] = idleMean > 0 ? downloadMean / idleMean : 0;
  }
};

template <typename StartDownload>
void MeasureDownloads(benchmark::State& state, StartDownload start) {
  CreativeServer server;
  MenuWorld w;
  Figures f;
  const std::string target = w.dir + "/creative.mp4";
  for (auto _ : state) {
    for (int i = 0; i < kIdleFrames; ++i) {
      const double us = w.TimedFrame();
      f.idle += us;
      f.idleWorst = std::max(f.idleWorst, us);
    }
    f.idleFrames += kIdleFrames;
    auto done = start(w, server.url(), target);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool finished = false;
    while (!finished && Clock::now() < deadline) {
      const auto t0 = Clock::now();
      const double cpu0 = ThreadCpuMicros();
      w.Frame();
      finished = done();
      const double us = Micros(Clock::now() - t0);
      f.worstCpu = std::max(f.worstCpu, ThreadCpuMicros() - cpu0);
      f.download += us;
      f.worst = std::max(f.worst, us);
      ++f.downloadFrames;
    }
    if (!finished) return state.SkipWithError("the download did not finish");
    ++f.downloads;
  }
  f.Report(state);
}

void BM_MenuFrameDuringDownload(benchmark::State& state) {
  MeasureDownloads(state, [](MenuWorld&, const std::string& url, const std::string& target) {
    auto request = web::WebRequest::Download(url, target);
    return [request] { return request->isDone(); };
  });
}
BENCHMARK(BM_MenuFrameDuringDownload)->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_MenuFrameDuringDownloadWritingInFrame(benchmark::State& state) {
  MeasureDownloads(state, [](MenuWorld&, const std::string& url, const std::string& target) {
    auto download = std::make_shared<FrameThreadDownload>(url, target);
    return [download] { return download->Step(); };
  });
}
BENCHMARK(BM_MenuFrameDuringDownloadWritingInFrame)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
