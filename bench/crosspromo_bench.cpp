// A banner show whose icon is a large creative (a 4096 x 4096 PNG). The icon's file is
// replaced before each show, so every show meets a picture that is not decoded yet: the
// decode and scaling run on the worker, and the show's frame costs what its widgets do.
// Measured in the same run: an ordinary frame with the banner on screen, and the decode of
// the file on the calling thread, which a show used to pay inside its frame. Counters:
// show_frame_us, plain_frame_us, frame_decode_us, and ratio = show frame / that decode
// (target: at most 0.05; the show frame itself at most 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "HeadlessWorld.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/TolvarAds.h"
#include "engine/GameObject.h"
#include "mediation/VTSettings.h"
#include "render/ImageCodec.h"

namespace {

using TolvarInteractive::Shared::AdTypes;
using TolvarInteractive::TolvarAds::CrossPromoURL;
using TolvarInteractive::TolvarAds::PromoText;
using TolvarInteractive::TolvarAds::TolvarAds;

std::string Png(int side, unsigned char shade) {
  render::Image img;
  img.width = img.height = side;
  img.rgba.assign(size_t(side) * size_t(side) * 4, shade);
  auto bytes = render::EncodePng(img);
  return std::string(bytes.begin(), bytes.end());
}

void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void BM_CreativeBannerShowFrame(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  TolvarInteractive::Shared::SharedUtils::EnableLogs() = false;
  // Nothing answers on port 1: the start-up exchange fails at once and changes nothing.
  TolvarInteractive::Ludora::Settings::LUDSettings::Instance().ServerBaseURL = "http://127.0.0.1:1";
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableBannerAd = true;
  vt.enableIconAd = vt.enableInterstitialAd = vt.enableNativeAd = vt.enableIntersitialVideoAd = vt.enableVideoAd =
      vt.enableNativeVideoAd = false;
  // Two versions of the icon, of different sizes, so that each write is a changed file.
  const std::string versions[] = {Png(4096, 180), Png(4096, 60) + std::string(16, '\0')};
  const std::string icon = w.dir + "/5/icon.png";
  Write(icon, versions[0]);
  TolvarAds* ads = w.world->CreateObject("Ads")->AddComponent<TolvarAds>();
  ads->Initialize();
  ads->BuildCatalogue({5}, {PromoText{5, "Play!"}}, {CrossPromoURL{"Five", 5, static_cast<int32_t>(AdTypes::ICON),
                                                                   "5/icon.png", "https://example.com/five"}});
  ads->projects = {5};
  ads->isInitialized = true;
  ads->RequestBanneAd();
  ads->pictures().WaitIdle();
  ads->ShowBannerAd();
  for (int i = 0; i < 10; ++i) w.Frame();

  using Clock = std::chrono::steady_clock;
  double showUs = 0, plainUs = 0;
  std::int64_t shows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Write(icon, versions[(shows + 1) % 2]);
    ads->pictures().WaitIdle();
    auto t0 = Clock::now();
    w.Frame();
    plainUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    state.ResumeTiming();
    t0 = Clock::now();
    ads->ShowBannerAd();
    w.Frame();
    showUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    ++shows;
  }
  ads->pictures().WaitIdle();
  if (!ads->bannerIcon || ads->bannerIcon->width() != TolvarAds::kIconBox.width) {
    state.SkipWithError("the banner's picture did not arrive scaled to its box");
    return;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(shows, 1));
  state.counters["show_frame_us"] = showUs / n;
  state.counters["plain_frame_us"] = plainUs / n;
  double decodeUs = 0;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(render::LoadImageFile(icon));
    decodeUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 3;
  }
  state.counters["frame_decode_us"] = decodeUs;
  state.counters["ratio"] = decodeUs > 0 ? showUs / n / decodeUs : 0;
}
BENCHMARK(BM_CreativeBannerShowFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
