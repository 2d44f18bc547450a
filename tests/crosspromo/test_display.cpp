// Showing the image advertisements: the gates, kept views, the pictures, the views' timers,
// taps on the store link, and the video wait across scene changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/TolvarAdsBanner.h"
#include "crosspromo/TolvarAdsIcon.h"
#include "crosspromo/TolvarAdsInterstitial.h"
#include "crosspromo/TolvarAdsInterstitialVideo.h"
#include "crosspromo/TolvarAdsNative.h"
#include "crosspromo/TolvarAdsNativeVideo.h"
#include "crosspromo/TolvarAdsVideo.h"
#include "engine/SceneFile.h"
#include "engine/Time.h"
#include "native/Addresses.h"

namespace {

using namespace crosspromo_test;
using TolvarInteractive::TolvarAds::TolvarAdsBanner;
using TolvarInteractive::TolvarAds::TolvarAdsIcon;
using TolvarInteractive::TolvarAds::TolvarAdsInterstitial;
using TolvarInteractive::TolvarAds::TolvarAdsInterstitialVideo;
using TolvarInteractive::TolvarAds::TolvarAdsNative;
using TolvarInteractive::TolvarAds::TolvarAdsNativeVideo;
using TolvarInteractive::TolvarAds::TolvarAdsVideo;
namespace fs = std::filesystem;

class DisplayTest : public CrossPromoTest {
 protected:
  // Two projects with an icon and a still image each, served but not cached.
  void StartTwo() {
    // Both projects have an icon and a still image, so every kind that needs only these can rotate
    // between two. Tests that switch kinds on or off do so before this call, because Start already
    // requests the enabled ones.
    Catalogue({5, 6}, {{5, AdTypes::ICON, "5/icon.png", "Five"}, {5, AdTypes::INTERSTITIAL, "5/still.png"},
                       {6, AdTypes::ICON, "6/icon.png", "Six"}, {6, AdTypes::INTERSTITIAL, "6/still.png"}});
    for (const char* link : {"5/icon.png", "5/still.png", "6/icon.png", "6/still.png"}) Serve(link, Png());
    ASSERT_TRUE(Start());
    // Lets the start-up downloads finish, so the enabled kinds are ready when the helper returns.
    Settle();
  }
  template <class View>
  size_t Views() {
    // Counts the views alive in the world, which tells a view that was filled again from a second
    // one made beside it.
    return world->FindObjectsOfType<View>().size();
  }
};

TEST_F(DisplayTest, TheInterstitialGateSpeaksFirst) {
  // With the kind switched off as well, there are two reasons to refuse the show. Only the gate's
  // message may appear, which shows that the gate is asked first.
  TolvarInteractive::Vantrel::VTSettings::Instance().enableInterstitialAd = false;
  StartTwo();
  engine::Log::ClearCaptured();
  // The controller's gate is closed in this build.
  EXPECT_FALSE(ads->ShowInterstitialAd());
  std::vector<std::string> brisko;
  for (const auto& l : engine::Log::Captured())
    if (l.text.rfind("Brisko: ", 0) == 0) brisko.push_back(l.text);
  // The whole list is compared, so a second message after the gate's would fail the test too.
  EXPECT_EQ(brisko, std::vector<std::string>{"Brisko: Cannot show interstitial before 30 seconds !"});
  EXPECT_EQ(Views<TolvarAdsInterstitial>(), 0u);
}

TEST_F(DisplayTest, ASecondBannerWaitsForTheNextIcon) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  // Only the banner stays on. An icon request by another kind could bring the second project's
  // icon into the cache early, and the banner would then be ready too soon.
  vt.enableIconAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  StartTwo();
  ASSERT_TRUE(ads->isBannerAdReady);
  // A show fills the view with the icon that is ready and at once requests the next project's.
  // That icon is not cached yet, so readiness is lost until it arrives.
  ads->ShowBannerAd();
  Frame();
  ASSERT_EQ(Views<TolvarAdsBanner>(), 1u);
  // The name is taken to tell which project is on screen, since the view object itself stays the
  // same.
  const std::string first = world->FindObjectOfType<TolvarAdsBanner>()->appName;
  // The next project's icon is downloading now.
  EXPECT_FALSE(ads->isBannerAdReady);
  engine::Log::ClearCaptured();
  ads->ShowBannerAd();
  EXPECT_TRUE(Logged("Brisko: Banner Ad either not enabled or not ready!"));
  // A refused show must leave the banner on screen as it was.
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsBanner>()->appName, first);
  Settle();
  // Now both icons are cached: each show is followed at once by a ready next one.
  ads->ShowBannerAd();
  EXPECT_NE(world->FindObjectOfType<TolvarAdsBanner>()->appName, first);
  EXPECT_TRUE(ads->isBannerAdReady);
  ads->ShowBannerAd();
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsBanner>()->appName, first);
  Frame();
  EXPECT_EQ(Views<TolvarAdsBanner>(), 1u) << "the kept view is filled again";
}

TEST_F(DisplayTest, AVanishedIconDropsThePictureAndRequestsNothing) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  StartTwo();
  ads->ShowBannerAd();
  Settle();
  ASSERT_TRUE(ads->isBannerAdReady);
  ASSERT_TRUE(ads->bannerIcon);
  // A request changes at least one of these: the position moves on, or past the last entry the
  // seed grows. Both are needed, because after a reshuffle the position alone could come out the
  // same.
  const int position = ads->currentBanner, seed = ads->seedValue;
  // Two steps lead to the project: the position picks an entry of BannerAds, and that entry is the
  // index into adData.
  const AdData& next = ads->adData[static_cast<size_t>(ads->BannerAds[static_cast<size_t>(position)])];
  auto* banner = world->FindObjectOfType<TolvarAdsBanner>();
  ASSERT_TRUE(banner && banner->Components.Icon->texture);
  // The file goes after the banner was found ready, so the show passes the readiness check and
  // only then finds no icon.
  fs::remove(data.file(next.iconFileLink));
  ads->ShowBannerAd();
  EXPECT_FALSE(ads->bannerIcon);
  EXPECT_EQ(ads->currentBanner, position);
  EXPECT_EQ(ads->seedValue, seed);
  // The view is not closed, it only loses its picture.
  EXPECT_EQ(Views<TolvarAdsBanner>(), 1u);
  EXPECT_FALSE(banner->Components.Icon->texture) << "the banner on screen loses its picture";
}

// The native kinds share their icon: a native-video show whose icon has vanished takes it
// from the native view on screen too, which keeps its still image.
TEST_F(DisplayTest, ASharedPictureLeavesTheOtherKindsViewToo) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  // Leaves the native and native-video kinds, the two that use the same icon.
  vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = false;
  vt.enableNativeVideoAd = true;
  Catalogue({5}, {{5, AdTypes::ICON, "5/icon.png"}, {5, AdTypes::INTERSTITIAL, "5/still.png"},
                  {5, AdTypes::INTERSTITIALVIDEO, "5/clip.mp4"}});
  Serve("5/icon.png", Png());
  Serve("5/still.png", Png(16, 9));
  Serve("5/clip.mp4", "a video the show never opens");
  ASSERT_TRUE(Start());
  Settle();
  // Brings the native view on screen with both pictures, so there is something to lose when the
  // other kind's show fails.
  ASSERT_TRUE(ads->ShowNativeAd());
  Settle();
  auto* native = world->FindObjectOfType<TolvarAdsNative>();
  ASSERT_TRUE(native && native->Components.Icon->texture && native->Components.AdImage->texture);
  // Readiness was settled while the icon still existed. The show below is therefore refused
  // because of the file and not because of the flag.
  ASSERT_TRUE(ads->isNativeVideoAdReady);
  fs::remove(data.file("5/icon.png"));
  EXPECT_FALSE(ads->ShowNativeVideoAd());
  EXPECT_FALSE(ads->nativeIcon);
  // The native view was not part of the failed show, yet its icon goes because both kinds draw the
  // one shared picture.
  EXPECT_FALSE(native->Components.Icon->texture);
  EXPECT_TRUE(native->Components.AdImage->texture) << "the still image is the native kind's own";
}

// A file that does not decode counts as missing.
TEST_F(DisplayTest, APictureThatDoesNotDecodeIsNotShown) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = false;
  Catalogue({5}, {{5, AdTypes::ICON, "5/icon.png"}, {5, AdTypes::INTERSTITIAL, "5/still.png"}});
  Serve("5/icon.png", Png());
  // The bytes begin with the PNG signature but no image follows. The file downloads and is stored
  // like a good one, and only decoding it fails.
  Serve("5/still.png", "\x89PNG\r\n\x1a\nnot really");
  ASSERT_TRUE(Start());
  Settle();
  // Readiness means that the files are there, not that they decode. The broken picture is noticed
  // only by the show, which then returns false and leaves no view.
  ASSERT_TRUE(ads->isNativeAdReady);
  EXPECT_FALSE(ads->ShowNativeAd());
  EXPECT_EQ(Views<TolvarAdsNative>(), 0u);
}

TEST_F(DisplayTest, TheInterstitialClosesOnlyAfterFiveSecondsOfRealTime) {
  StartTwo();
  // The view is made straight from its template, because the controller's gate is closed in this
  // build and ShowInterstitialAd would make none.
  auto* view = engine::Instantiate(ads->TemplateOf(AdTypes::INTERSTITIAL))->GetComponent<TolvarAdsInterstitial>();
  ASSERT_NE(view, nullptr);
  // Game time stands still for the whole test, so a countdown that used it would never finish.
  engine::Time::SetTimeScale(0);
  view->CreateAd("Five", "Play!", "https://example.com/five", ads);
  ui::Button& close = *view->Components.CloseBtn;
  RunFor(4.9);
  EXPECT_FALSE(close.interactable);
  // The ring fills in whole seconds: after 4.9 seconds four of five have passed, which gives 0.8.
  // A smooth fill would show 0.98.
  EXPECT_NEAR(view->Components.CloseFill->fillAmount, 0.8f, 1e-6);
  close.Press();
  Frame();
  EXPECT_EQ(Views<TolvarAdsInterstitial>(), 1u) << "a tap in the first five seconds does nothing";
  // Together with the 4.9 before, this makes 5.1 seconds and passes the limit.
  RunFor(0.2);
  EXPECT_TRUE(close.interactable);
  EXPECT_FLOAT_EQ(view->Components.CloseFill->fillAmount, 1.0f);
  close.Press();
  // The count is taken a frame after the press, so that the closing has been carried out.
  Frame();
  EXPECT_EQ(Views<TolvarAdsInterstitial>(), 0u);
}

TEST_F(DisplayTest, TheIconRotatesInGameTimeAndOpensTheStoreOncePerTap) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  std::vector<std::string> opened;
  // Collects the addresses the game asks to open, so the taps can be counted.
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  StartTwo();
  ads->ShowIconAd();
  // The show has requested the next icon. Letting it arrive means that a missing file cannot be
  // what keeps the view from rotating.
  Settle();
  auto* view = world->FindObjectOfType<TolvarAdsIcon>();
  ASSERT_NE(view, nullptr);
  const std::string first = view->appName;
  engine::Time::SetTimeScale(0);
  // Twenty seconds would be enough for a change if the timer ran on real time.
  RunFor(20);
  EXPECT_EQ(view->appName, first) << "no rotation while the game's time stands still";
  engine::Time::SetTimeScale(1);
  // Five fills by its own timer (the next icon is cached by then).
  for (int i = 0; i < 4; ++i) RunFor(12.5);
  // Four runs of 12.5 make 50 seconds of game time, during which the view is filled again and
  // again. It must still be the same single view.
  EXPECT_EQ(world->FindObjectsOfType<TolvarAdsIcon>().size(), 1u);
  view->Components.DownloadBtn->Press();
  // If each fill added another tap handler to the button and kept the old ones, one press would
  // open several addresses here.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.example.game");
}

TEST_F(DisplayTest, ANativeViewKeepsItsPositionWhenFilledAgain) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = false;
  StartTwo();
  ASSERT_TRUE(ads->ShowNativeAdWithPosition(100, 50));
  // The second show needs the next project's files, which the first show has just requested.
  Settle();
  auto* view = world->FindObjectOfType<TolvarAdsNative>();
  ASSERT_NE(view, nullptr);
  // This call names no position, so the view has to keep the one it was given before.
  ASSERT_TRUE(ads->ShowNativeAd());
  // The same pointer shows that the view was reused and not replaced by a new one at the same
  // place.
  EXPECT_EQ(world->FindObjectOfType<TolvarAdsNative>(), view);
  EXPECT_EQ(view->Panel->anchoredPosition, engine::Vec2(100, 50));
  EXPECT_TRUE(view->Components.AdImage->texture);
}

TEST_F(DisplayTest, FillsDrawTheirOwnRatings) {
  StartTwo();
  auto* view = engine::Instantiate(ads->TemplateOf(AdTypes::BANNER))->GetComponent<TolvarAdsBanner>();
  ASSERT_NE(view, nullptr);
  // A set keeps each text once, so its size is the number of different ratings drawn.
  std::set<std::string> values;
  for (int i = 0; i < 8; ++i) {
    // No picture is passed, as only the rating is looked at.
    view->CreateAd(nullptr, "Five", "Play!", "https://example.com");
    values.insert(view->Components.RateStarsValue->text);
    const float fill = view->Components.RateStarsFill->fillAmount;
    EXPECT_GE(fill, 0.85f);
    EXPECT_LE(fill, 0.95f);
  }
  // The ratings are drawn at random, so repeats among the eight are fine. Only eight equal ones
  // would show that a fill keeps the old value.
  EXPECT_GT(values.size(), 1u);
}

TEST_F(DisplayTest, AWaitingVideoIsDroppedOutsideTheMainMenu) {
  // The kind is on but neither project has a video, so it cannot become ready and the wait stays
  // open through the test.
  TolvarInteractive::Vantrel::VTSettings::Instance().enableVideoAd = true;
  StartTwo();
  ads->ShowVideoWithPosition(100, 50);
  EXPECT_TRUE(Logged("Brisko: Video Ad not ready yet!"));
  // A show that comes too early subscribes to the ready event, and the number of subscribers is
  // how the test sees the wait.
  EXPECT_EQ(TolvarAds::OnVideoAdReady().Count(), 1u);
  ads->ShowVideoAd();
  EXPECT_EQ(TolvarAds::OnVideoAdReady().Count(), 1u) << "one wait at a time";
  ads->DestroyAd(AdTypes::VIDEO);
  // Destroying the video ad does not cancel the wait; only the scene change further down does.
  EXPECT_EQ(TolvarAds::OnVideoAdReady().Count(), 1u);
  // The event is raised by hand with the old scene and the new one, so no scene has to load.
  // Arriving in MainMenu keeps the wait, leaving it drops the wait.
  world->activeSceneChanged.Invoke({"LevelSelection", 1}, {"MainMenu", 2});
  EXPECT_EQ(TolvarAds::OnVideoAdReady().Count(), 1u);
  world->activeSceneChanged.Invoke({"MainMenu", 2}, {"LevelSelection", 3});
  EXPECT_EQ(TolvarAds::OnVideoAdReady().Count(), 0u);
}

}  // namespace

namespace {

// Every shipped template of both orientations loads, makes its view and wires the widgets
// its view fills.
TEST_F(CrossPromoTest, TheShippedTemplatesOfBothOrientationsAreWired) {
  using TolvarInteractive::Shared::Orientation;
  for (Orientation o : {Orientation::Landscape, Orientation::Portrait}) {
    SCOPED_TRACE(std::string(engine::ToName(o)));
    // Each orientation starts in a new world, so no template loaded for the other one is carried
    // over.
    MakeWorld();
    Configure(server.url());
    // Set before Initialize, which loads the templates for the orientation it finds.
    SharedUtils::GameOrientation() = o;
    SharedUtils::ProjectID() = -1;  // templates only: no exchange
    ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
    ads->Initialize();
    // Makes a live copy of a kind's template. The checks then look at the widget references the
    // copy carries, as a view on screen would have them.
    auto make = [&](AdTypes kind) { return engine::Instantiate(ads->TemplateOf(kind)); };
    auto* icon = make(AdTypes::ICON)->GetComponent<TolvarAdsIcon>();
    ASSERT_NE(icon, nullptr);
    // A null reference here means that the template lacks the widget or its wiring, so a fill
    // would have nothing to write to.
    EXPECT_TRUE(icon->Components.Name && icon->Components.Icon && icon->Components.RateStarsFill &&
                icon->Components.RateStarsValue && icon->Components.DownloadBtn);
    auto* banner = make(AdTypes::BANNER)->GetComponent<TolvarAdsBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Components.Name && banner->Components.PromoText && banner->Components.Icon &&
                banner->Components.DownloadBtn && banner->Components.RateStarsFill);
    auto* interstitial = make(AdTypes::INTERSTITIAL)->GetComponent<TolvarAdsInterstitial>();
    ASSERT_NE(interstitial, nullptr);
    const auto& c = interstitial->Components;
    EXPECT_TRUE(c.Name && c.PromoText && c.Icon && c.AdBG && c.AdImage && c.RateStarsFill && c.RateStarsValue &&
                c.CloseBtn && c.CloseFill && c.DownloadBtn);
    auto* native = make(AdTypes::NATIVE)->GetComponent<TolvarAdsNative>();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(native->Components.AdImage && native->Components.Icon && native->Components.DownloadBtn &&
                native->Panel);
    auto* iv = make(AdTypes::INTERSTITIALVIDEO)->GetComponent<TolvarAdsInterstitialVideo>();
    ASSERT_NE(iv, nullptr);
    const auto& v = iv->Components;
    EXPECT_TRUE(v.Name && v.PromoText && v.Icon && v.AdBG && v.AdImage && v.CloseBtn && v.CloseFill &&
                v.DownloadBtn && iv->LoaderPanel && iv->ReplayButton && iv->VideoTimer && iv->player);
    // The player has to draw into the very image the view shows. Two different images would both
    // pass a null check, so the pointers are compared.
    EXPECT_EQ(iv->player->targetImage.get(), v.AdImage.get());
    auto* small = make(AdTypes::VIDEO)->GetComponent<TolvarAdsVideo>();
    ASSERT_NE(small, nullptr);
    // This view keeps its widgets as direct members and has no ad image of its own, so it is
    // enough that the player has a target.
    EXPECT_TRUE(small->AppName && small->Panel && small->player && small->player->targetImage);
    auto* nv = make(AdTypes::NATIVEVIDEO)->GetComponent<TolvarAdsNativeVideo>();
    ASSERT_NE(nv, nullptr);
    EXPECT_TRUE(nv->Components.AdImage && nv->Components.Icon && nv->Components.DownloadBtn && nv->LoaderPanel &&
                nv->Panel && nv->player);
    EXPECT_EQ(nv->player->targetImage.get(), nv->Components.AdImage.get());
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
  }
}

}  // namespace
