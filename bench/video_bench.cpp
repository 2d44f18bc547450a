// What a playing 720p advertisement video costs.
//   BM_VideoFrameLoop720p  the frame loop's part (taking the due picture, handing it to the
//                          picture) while the worker decodes in real time, frames paced at
//                          60 a second; target: at most 1 ms a frame. Counters: the worst
//                          frame, the worker's processor time per picture and in cores
//                          (target: at most one core).
//   BM_PacedEmptyFrame     reference: the same paced frames of a world without a video
//                          (what waking up and the machine's load cost a frame by themselves).
//   BM_BareDecode720p      reference: FFmpeg decoding and converting the same clip on the
//                          bench's thread, nothing else; per picture.
//   BM_VideoFrameLoopGL720p  the whole frame with a window, the playing video drawn (argument 1)
//                          against a still picture (argument 0), paced at 60 a second.
//   BM_VideoUploadGL720p   the OpenGL upload of a new 1280x720 picture per frame (argument 1)
//                          against the same frame drawing an unchanged one (argument 0); under
//                          Xvfb that is Mesa's software driver. Skipped without a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "HeadlessWorld.h"
#include "engine/GameObject.h"
#include "render/RenderSystem.h"
#include "render/Textures.h"
#include "video/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

std::string Clip720p() { return std::string(TROOPER_GEN_ASSETS_DIR) + "/Videos/Test/Clip720p.mp4"; }

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_VideoFrameLoop720p(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  auto* player = w.world->CreateObject("Video")->AddComponent<video::VideoPlayer>();
  player->SetUrl(Clip720p());
  player->Play();
  const auto give_up = Clock::now() + std::chrono::seconds(10);
  while (!player->isPrepared() && player->error().empty() && Clock::now() < give_up) {
    w.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!player->isPrepared()) {
    state.SkipWithError(("the clip did not prepare: " + player->error()).c_str());
    return;
  }
  const auto before = player->stats();
  const auto wall0 = Clock::now();
  auto next = wall0;
  double worst = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w.Frame();
    worst = std::max(worst, Seconds(Clock::now() - t0));
    state.PauseTiming();
    if (!player->isPlaying()) player->Play();  // the clip is shorter than the run: again
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
  }
  const double wall = Seconds(Clock::now() - wall0);
  const auto after = player->stats();
  const double cpu = after.workerCpuSeconds - before.workerCpuSeconds;
  const double decoded = double(after.picturesDecoded - before.picturesDecoded);
  state.counters["worst_frame_us"] = worst * 1e6;
  state.counters["worker_cores"] = wall > 0 ? cpu / wall : 0;
  state.counters["worker_us_per_picture"] = decoded > 0 ? cpu / decoded * 1e6 : 0;
  state.counters["pictures_shown"] = double(after.picturesShown - before.picturesShown);
  state.counters["pictures_skipped"] = double(after.picturesSkipped - before.picturesSkipped);
  if (!player->error().empty()) state.SkipWithError(player->error().c_str());
}
// Ten seconds of frames at 60 a second: the six-second clip plays once and a half.
BENCHMARK(BM_VideoFrameLoop720p)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Reference for the wall figures on a shared machine: the same paced frames without a video.
void BM_PacedEmptyFrame(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  w.world->CreateObject("Nothing");
  auto next = Clock::now();
  double worst = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w.Frame();
    worst = std::max(worst, Seconds(Clock::now() - t0));
    state.PauseTiming();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
  }
  state.counters["worst_frame_us"] = worst * 1e6;
}
BENCHMARK(BM_PacedEmptyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_BareDecode720p(benchmark::State& state) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, Clip720p().c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
    state.SkipWithError("cannot open the clip");
    return;
  }
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec* codec = avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, fmt->streams[index]->codecpar);
  dec->thread_count = 1;
  avcodec_open2(dec, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* sws = nullptr;
  std::vector<std::uint8_t> rgba(size_t(dec->width) * size_t(dec->height) * 4 + 256);
  long long pictures = 0;
  for (auto _ : state) {
    // One picture per iteration; at the end of the clip, back to its start.
    for (;;) {
      if (avcodec_receive_frame(dec, frame) == 0) {
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                   frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
        std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        const int stride[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
        av_frame_unref(frame);
        ++pictures;
        break;
      }
      if (av_read_frame(fmt, pkt) < 0) {
        av_seek_frame(fmt, index, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(dec);
        continue;
      }
      if (pkt->stream_index == index) avcodec_send_packet(dec, pkt);
      av_packet_unref(pkt);
    }
    benchmark::DoNotOptimize(rgba.data());
  }
  state.counters["pictures"] = double(pictures);
  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
}
BENCHMARK(BM_BareDecode720p)->Unit(benchmark::kMicrosecond);

void BM_VideoUploadGL720p(benchmark::State& state) {
  if (!render::Window::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  bench_support::WindowedWorld w;
  if (!w.gl()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  render::RenderSystem& rs = *w.rs;
  render::Image img;
  img.width = 1280;
  img.height = 720;
  img.rgba.assign(size_t(1280 * 720 * 4), 128);
  render::TexturePtr picture = render::MakeTexture(std::move(img), "video");
  const bool upload = state.range(0) != 0;
  for (auto _ : state) {
    if (upload) picture->mutableImage();  // what the player does when a picture is due
    render::Quad2D q;
    q.w = 1280;
    q.h = 720;
    q.texture = picture;
    rs.drawList().Add(q);
    rs.Render();
  }
}
BENCHMARK(BM_VideoUploadGL720p)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole frame with a window: the player's picture drawn full size each frame, paced at
// 60 frames a second, against the same frames drawing a still picture (argument 0). The
// difference in the frame thread's processor time is what playing costs the frame loop,
// upload included. Skipped without a display.
void BM_VideoFrameLoopGL720p(benchmark::State& state) {
  if (!render::Window::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  bench_support::WindowedWorld w;
  if (!w.gl()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  render::RenderSystem& rs = *w.rs;
  engine::World* world = w.world.get();
  engine::ManualClock& clock = w.clock;
  const bool playing = state.range(0) != 0;
  auto* player = world->CreateObject("Video")->AddComponent<video::VideoPlayer>();
  player->SetUrl(Clip720p());
  player->SetMute(true);
  player->Play();
  const auto give_up = Clock::now() + std::chrono::seconds(10);
  while (!player->isPrepared() && player->error().empty() && Clock::now() < give_up) {
    clock.Advance(1.0 / 60);
    world->Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!player->isPrepared()) {
    state.SkipWithError(("the clip did not prepare: " + player->error()).c_str());
    return;
  }
  render::TexturePtr picture = player->texture();
  if (!playing) {
    player->Stop();
    picture = render::MakeTexture(picture->image(), "still");
  }
  auto next = Clock::now();
  for (auto _ : state) {
    render::Quad2D q;
    q.w = 1280;
    q.h = 720;
    q.texture = picture;
    rs.drawList().Add(q);
    clock.Advance(1.0 / 60);
    world->Tick();
    state.PauseTiming();
    if (playing && !player->isPlaying()) player->Play();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
  }
  state.counters["pictures_shown"] = double(player->stats().picturesShown);
}
BENCHMARK(BM_VideoFrameLoopGL720p)->Arg(1)->Arg(0)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
