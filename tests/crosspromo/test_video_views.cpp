// The video advertisements with generated clips served by the loopback server: the
// interstitial video's countdown, ring, close control and replay, the small video's chain
// and position, the native video's reports, and videos that cannot be played.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AdClip.h"
#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/TolvarAdsInterstitialVideo.h"
#include "crosspromo/TolvarAdsNativeVideo.h"
#include "crosspromo/TolvarAdsVideo.h"
#include "engine/Time.h"
#include "mediation/Vantrel.h"
#include "native/Addresses.h"
#include "video/VideoSystem.h"

namespace {

using namespace crosspromo_test;
using TolvarInteractive::TolvarAds::TolvarAdsInterstitialVideo;
using TolvarInteractive::TolvarAds::TolvarAdsNativeVideo;
using TolvarInteractive::TolvarAds::TolvarAdsVideo;
namespace vantrel = TolvarInteractive::Vantrel;

class VideoViewTest : public CrossPromoTest {
 protected:
  VideoViewTest() { video::VideoSystem::Get().SetLockstep(true); }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : engine::Log::Captured()) std::printf("  log: %s\n", line.text.c_str());
  }
  // A clip of our own, as bytes to serve.
  std::string Clip(double seconds, int variant = 0) {
    videogen::ClipPlan plan;
    plan.title = "Clip";
    plan.width = 160;
    plan.height = 90;
    plan.fps = 15;
    plan.seconds = seconds;
    plan.variant = variant;
    const std::string path = data.file("clip" + std::to_string(variant) + ".mp4");
    std::string error;
    EXPECT_TRUE(videogen::WriteAdClip(path, plan, error)) << error;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Projects 5 and 6 with an icon, a still image and a video of `kind` each.
  void StartTwo(AdTypes kind, double seconds) {
    auto& vt = vantrel::VTSettings::Instance();
    vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
    vt.enableIntersitialVideoAd = kind == AdTypes::INTERSTITIALVIDEO;
    vt.enableNativeVideoAd = kind == AdTypes::NATIVEVIDEO;
    vt.enableVideoAd = kind == AdTypes::VIDEO;
    const AdTypes videoKind = kind == AdTypes::VIDEO ? AdTypes::VIDEO : AdTypes::INTERSTITIALVIDEO;
    Catalogue({5, 6}, {{5, AdTypes::ICON, "5/icon.png", "Five"}, {5, AdTypes::INTERSTITIAL, "5/still.png"},
                       {5, videoKind, "5/clip.mp4"}, {6, AdTypes::ICON, "6/icon.png", "Six"},
                       {6, AdTypes::INTERSTITIAL, "6/still.png"}, {6, videoKind, "6/clip.mp4"}});
    for (const char* link : {"5/icon.png", "5/still.png", "6/icon.png", "6/still.png"}) Serve(link, Png());
    Serve("5/clip.mp4", Clip(seconds, 1));
    Serve("6/clip.mp4", Clip(seconds, 2));
    ASSERT_TRUE(Start());
    Settle();
  }
  // The controller, with its interstitial gate open and its analytics bridge started.
  vantrel::Vantrel* Controller() {
    auto* vt = world->CreateObject("Vantrel")->AddComponent<vantrel::Vantrel>();
    vt->canShowAd = true;
    vt->StartAnalytics();
    return vt;
  }
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Captured())
      if (l.text.find("Analytics: TolvarAds [") != std::string::npos) out.push_back(l.text.substr(0, l.text.find(" ->")));
    return out;
  }
  static bool Shown(const engine::Ref<ui::Button>& b) { return b->gameObject().activeSelf() && b->interactable; }
};

TEST_F(VideoViewTest, ATwelveSecondVideoCountsDownAndBecomesClosableAtTheFifthTick) {
  StartTwo(AdTypes::INTERSTITIALVIDEO, 12);
  Controller();
  ASSERT_TRUE(ads->isInterstitialVideoAdReady);
  ASSERT_TRUE(ads->ShowInterstitialVideoAd());
  auto* view = world->FindObjectOfType<TolvarAdsInterstitialVideo>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->CloseTimer, -1);
  EXPECT_TRUE(view->LoaderPanel->activeSelf());
  EXPECT_FALSE(view->Components.CloseBtn->gameObject().activeSelf());
  ASSERT_TRUE(PumpUntil([&] { return view->adStarted; }));
  EXPECT_FALSE(view->LoaderPanel->activeSelf());
  EXPECT_NEAR(view->videoMaxTimer, 12, 0.1);
  EXPECT_EQ(view->Components.AdImage->texture, view->player->texture()) << "the video draws into the surface";
  engine::Time::SetTimeScale(0);  // the countdown runs in real time
  RunFor(0.5);  // between ticks, so that each second below holds exactly one
  float lastRing = 1;
  for (int tick = 1; tick <= 11; ++tick) {
    RunFor(1);
    SCOPED_TRACE("tick " + std::to_string(tick));
    EXPECT_EQ(view->CloseTimer, tick);
    EXPECT_EQ(Shown(view->Components.CloseBtn), tick >= 5);
    EXPECT_EQ(view->VideoTimer->text, std::to_string(12 - tick));
    const float ring = view->Components.CloseFill->fillAmount;
    EXPECT_NEAR(ring, (12.0 - tick) / 12.0, 0.02);
    EXPECT_LT(ring, lastRing);
    lastRing = ring;
  }
  RunFor(1.5);
  EXPECT_TRUE(view->ReplayButton->activeSelf()) << "the still image and the replay control at the end";
  EXPECT_FALSE(view->VideoTimer->gameObject().activeSelf());
  EXPECT_EQ(view->Components.AdImage->texture, ads->interstitialAdImage);
  // The end card is the card in its frame: no empty countdown badge, no blown-up copy behind.
  ASSERT_TRUE(view->CountdownBadge);
  EXPECT_FALSE(view->CountdownBadge->activeSelf());
  EXPECT_FALSE(view->Components.AdBG->gameObject().activeSelf());
  EXPECT_EQ(Reports(), std::vector<std::string>{"Brisko: Analytics: TolvarAds [INTERSTITIALVIDEO] : Displayed"});
  view->Components.CloseBtn->Press();
  Frame();
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsInterstitialVideo>(), nullptr);
  EXPECT_FALSE(ads->interstitialAdImage);
}

TEST_F(VideoViewTest, AReplayRestartsTheCountdownButKeepsTheCloseControl) {
  StartTwo(AdTypes::INTERSTITIALVIDEO, 6);
  Controller();
  ASSERT_TRUE(ads->ShowInterstitialVideoAd());
  auto* view = world->FindObjectOfType<TolvarAdsInterstitialVideo>();
  ASSERT_NE(view, nullptr);
  RunFor(8);
  ASSERT_TRUE(view->ReplayButton->activeSelf());
  ASSERT_TRUE(Shown(view->Components.CloseBtn));
  view->ReplayVideo();
  EXPECT_EQ(view->CloseTimer, 0);
  EXPECT_TRUE(Shown(view->Components.CloseBtn));
  EXPECT_FALSE(view->ReplayButton->activeSelf());
  EXPECT_TRUE(view->VideoTimer->gameObject().activeSelf());
  EXPECT_TRUE(view->CountdownBadge->activeSelf());
  EXPECT_TRUE(view->Components.AdBG->gameObject().activeSelf());
  EXPECT_EQ(view->Components.AdImage->texture, view->InterstitialVideoTex);
  RunFor(2);
  EXPECT_EQ(view->CloseTimer, 2);
  EXPECT_TRUE(Shown(view->Components.CloseBtn));
  EXPECT_EQ(view->VideoTimer->text, "4");
  RunFor(5);
  EXPECT_TRUE(view->ReplayButton->activeSelf()) << "it ends again";
}

TEST_F(VideoViewTest, TheSmallVideoKeepsItsPlaceAcrossChainsAndRefills) {
  StartTwo(AdTypes::VIDEO, 1);
  ASSERT_TRUE(ads->isVideoAdReady);
  ads->ShowVideoWithPosition(100, 50);
  auto* view = world->FindObjectOfType<TolvarAdsVideo>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->withPosition);
  EXPECT_EQ(view->Panel->anchoredPosition, engine::Vec2(100, 50));
  EXPECT_TRUE(view->player->isPlaying());
  EXPECT_EQ(view->AppName->text, view->appName);
  auto next = [&] {
    const std::string before = view->player->url();
    return PumpUntil([&] { return view->player->url() != before; });
  };
  // The next video is still downloading: a positioned show waits, and the video shown when
  // it is ready comes without a position, where the view already is.
  ASSERT_FALSE(ads->isVideoAdReady);
  ads->ShowVideoWithPosition(300, 300);
  EXPECT_TRUE(Logged("Brisko: Video Ad not ready yet!"));
  ASSERT_TRUE(next());
  EXPECT_EQ(world->FindObjectsOfType<TolvarAdsVideo>().size(), 1u);
  EXPECT_FALSE(view->withPosition);
  EXPECT_EQ(view->Panel->anchoredPosition, engine::Vec2(100, 50));
  EXPECT_EQ(TolvarAds::OnVideoAdReady().Count(), 0u);
  // Both videos are cached now: a positioned show, then its end chains in the same place.
  ASSERT_TRUE(ads->isVideoAdReady);
  ads->ShowVideoWithPosition(200, 80);
  ASSERT_TRUE(next());
  EXPECT_TRUE(view->withPosition);
  EXPECT_EQ(view->Panel->anchoredPosition, engine::Vec2(200, 80));
  ASSERT_TRUE(next()) << "chained when the video ended";
  EXPECT_EQ(world->FindObjectsOfType<TolvarAdsVideo>().size(), 1u);
  EXPECT_TRUE(view->withPosition);
  EXPECT_EQ(view->Panel->anchoredPosition, engine::Vec2(200, 80));
  ads->DestroyAd(AdTypes::VIDEO);
  Frame();
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsVideo>(), nullptr);
}

TEST_F(VideoViewTest, TheNativeVideoReportsAsTheNativeKindAndChains) {
  std::vector<std::string> opened;
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  StartTwo(AdTypes::NATIVEVIDEO, 1);
  Controller();
  ASSERT_TRUE(ads->ShowNativeVideoAd());
  auto* view = world->FindObjectOfType<TolvarAdsNativeVideo>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->LoaderPanel->activeSelf());
  EXPECT_EQ(view->Components.Icon->texture, ads->nativeIcon);
  const std::string first = view->player->url();
  ASSERT_TRUE(PumpUntil([&] { return view->player->isPlaying(); }));
  EXPECT_FALSE(view->LoaderPanel->activeSelf());
  view->Components.DownloadBtn->Press();
  EXPECT_EQ(opened.size(), 1u);
  // The next native video downloads in real time while this one plays on the test's clock;
  // held still meanwhile, the end cannot come before its refill (without one the view would
  // rightly stay on its last frame).
  view->player->Pause();
  ASSERT_TRUE(PumpUntil([&] { return ads->isNativeVideoAdReady; }));
  view->player->Play();
  ASSERT_TRUE(PumpUntil([&] { return view->player->url() != first; }));
  EXPECT_EQ(world->FindObjectsOfType<TolvarAdsNativeVideo>().size(), 1u) << "the next one fills the same view";
  // In order: the first fill, the tap, the chained fill. All three carry NATIVE, not NATIVEVIDEO,
  // and a chained fill counts as a display of its own.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Brisko: Analytics: TolvarAds [NATIVE] : Displayed",
                                                 "Brisko: Analytics: TolvarAds [NATIVE] : Clicked",
                                                 "Brisko: Analytics: TolvarAds [NATIVE] : Displayed"}));
  ads->DestroyAd(AdTypes::NATIVEVIDEO);
  Frame();
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsNativeVideo>(), nullptr);
}

struct BrokenCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table below must not capture anything.
  std::string (*bytes)(const std::string& good);
  double seconds = 4;  // of the good clip
};
// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenVideoTest : public VideoViewTest, public testing::WithParamInterface<BrokenCase> {};

// Whatever the file holds, the player is let go after five seconds from the show; so too
// when a good video ends before the countdown's fifth tick (the countdown ends with it).
TEST_P(BrokenVideoTest, TheInterstitialVideoClosesAfterFiveSecondsAnyway) {
  auto& vt = vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  vt.enableIntersitialVideoAd = true;
  Catalogue({5}, {{5, AdTypes::ICON, "5/icon.png", "Five"}, {5, AdTypes::INTERSTITIAL, "5/still.png"},
                  {5, AdTypes::INTERSTITIALVIDEO, "5/clip.mp4"}});
  Serve("5/icon.png", Png());
  Serve("5/still.png", Png());
  Serve("5/clip.mp4", GetParam().bytes(Clip(GetParam().seconds)));
  ASSERT_TRUE(Start());
  Settle();
  Controller();
  ASSERT_TRUE(ads->ShowInterstitialVideoAd());
  auto* view = world->FindObjectOfType<TolvarAdsInterstitialVideo>();
  ASSERT_NE(view, nullptr);
  engine::Time::SetTimeScale(0);
  RunFor(4.9);
  EXPECT_FALSE(Shown(view->Components.CloseBtn));
  EXPECT_FALSE(view->LoaderPanel->activeSelf()) << "the failure or the end is seen";
  RunFor(0.2);
  ASSERT_TRUE(Shown(view->Components.CloseBtn));
  EXPECT_EQ(view->Components.AdImage->texture, ads->interstitialAdImage) << "the still image instead";
  view->ReplayVideo();  // nothing to replay
  Frame();
  view->Components.CloseBtn->Press();
  Frame();
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsInterstitialVideo>(), nullptr);
}

// Each case becomes a test of its own, such as
// Files/BrokenVideoTest.TheInterstitialVideoClosesAfterFiveSecondsAnyway/Truncated; gtest wants
// the names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenVideoTest,
    testing::Values(BrokenCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 3); }},
                    BrokenCase{"Garbage", [](const std::string& good) { return std::string(good.size(), '\x5a'); }},
                    BrokenCase{"CorruptHeader",
                               [](const std::string& good) {
                                 std::string bad = good;
                                 // Wipes up to 64 bytes at the start and keeps the length; the min
                                 // keeps the loop inside a shorter file.
                                 for (size_t i = 0; i < std::min<size_t>(bad.size(), 64); ++i) bad[i] = '\0';
                                 return bad;
                               }},
                    BrokenCase{"EndsBeforeTheFifthTick", [](const std::string& good) { return good; }, 2}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
