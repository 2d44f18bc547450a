// The ads facade in front of a live controller and the local test network: what each
// placement type shows, the alternation of Both, the switches for advertisements and
// cross-promotion, and a controller still starting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediation/AdsManager.h"
#include "mediation/ControllerFixture.h"
#include "mediation/VT_PrivacyConsent.h"
#include "persistence/SaveData.h"

using ads::FullScreen;
using ads::TestNetwork;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::Settings::AdPlacements;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::PlacementTypes;
using TolvarInteractive::Vantrel::AdsManager;
using Texts = std::vector<std::string>;

namespace {

// These two lines tell which path a request took while the timer is closed. Neither text contains
// the other, so a count of one never includes the other.
constexpr const char* kNetworkRefusal = "Brisko: Cannot show interstitial before 30 seconds !";
constexpr const char* kCrossPromoRefusal = "Brisko: Cannot show crosspromo interstitial before 30 seconds !";

class AdsPlacementsTest : public testing_support::ControllerTest {
 protected:
  void SetUp() override {
    lud["EnableAdvertisements"] = true;
    lud["EnableCrossPromo"] = true;
  }
  // An initialised controller with a banner and an interstitial loaded and the placements
  // given; the timer still closed unless `timerOpen`.
  Vantrel* Ready(std::vector<AdPlacements> placements, bool timerOpen) {
    // The long timer value goes into the settings before the controller is made. The open case
    // leaves the value alone and lets time run after loading instead.
    if (!timerOpen) vt["TimerValue"] = 600;
    Vantrel* c = MakeController();
    EXPECT_TRUE(InitializeAndWait(*c));
    RunUntilLoaded(*c);
    if (timerOpen) RunFor(20);
    LUDSettings::OverridePlacements(std::move(placements));
    // Starting and loading leave network calls and log lines behind. Both are dropped last, so a
    // test sees only what its own requests cause.
    TestNetwork::ClearCalls();
    engine::Log::ClearCaptured();
    return c;
  }
};

TEST_F(AdsPlacementsTest, ANetworkPlacementShowsTheInterstitialAndTheBannerStays) {
  Vantrel* c = Ready({AdPlacements(true, PlacementNames::LevelSelection, PlacementTypes::Network)}, true);
  c->ShowBanner();
  // Drops the banner's own calls, so the list below can be compared with the interstitial call
  // alone.
  TestNetwork::ClearCalls();
  EXPECT_TRUE(AdsManager::ShowAds(PlacementNames::LevelSelection));
  EXPECT_EQ(TestNetwork::CallTexts(), Texts{"ShowInterstitial()"});
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::Interstitial);
  // The banner is not hidden for the full-screen ad; both count as shown at the same time.
  EXPECT_TRUE(TestNetwork::BannerShown());
  EXPECT_TRUE(Logged("Ludora: Show Advertisement Called ----------> Placement Name : LevelSelection"));
}

TEST_F(AdsPlacementsTest, APlacementNotDefinedShowsNothingAndSaysSo) {
  Ready({AdPlacements(true, PlacementNames::LevelComplete, PlacementTypes::Network)}, true);
  EXPECT_FALSE(AdsManager::ShowAds(PlacementNames::LevelFailed));
  EXPECT_TRUE(Logged("Ludora: Placement not defined for LevelFailed in LUDSettings !"));
  EXPECT_TRUE(TestNetwork::Calls().empty());
}

TEST_F(AdsPlacementsTest, WithAdvertisementsOffNoPlacementShowsAnything) {
  // One placement of each type, so the project switch is tested in front of the network,
  // cross-promotion and alternating paths.
  Ready({AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network),
         AdPlacements(true, PlacementNames::LevelComplete, PlacementTypes::CrossPromo),
         AdPlacements(true, PlacementNames::LoadingScreen, PlacementTypes::Both)},
        true);
  LUDSettings::Instance().EnableAdvertisements = false;
  for (PlacementNames p : {PlacementNames::MainMenu, PlacementNames::LevelComplete, PlacementNames::LoadingScreen})
    EXPECT_TRUE(AdsManager::ShowAds(p));
  EXPECT_EQ(CountLogged("Ludora: Ads are turned off for this Project !"), 3);
  EXPECT_TRUE(TestNetwork::Calls().empty());
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::None);
  // The Both placement was asked for as well, yet the counter still has its starting value: a
  // request stopped by the switch does not use up a turn.
  EXPECT_EQ(SaveData::Instance()->TolvarAdsConditionalCounter, 1);
}

TEST_F(AdsPlacementsTest, BothRunsFiveNetworkShowsAndOneCrossPromotionInEverySixCalls) {
  Ready({AdPlacements(true, PlacementNames::LevelComplete, PlacementTypes::Both)}, false);
  // The expected sequences below hold only when the count starts at 1.
  SaveData::Instance()->TolvarAdsConditionalCounter = 1;
  // With the timer closed each path names itself: the cross-promotion path tries its two
  // interstitials (two refusals) before it falls back to the network (one more).
  std::vector<int> crossPromoTries, counters;
  for (int i = 0; i < 6; ++i) {
    engine::Log::ClearCaptured();
    // True although the timer refuses the ad: the result says that the placement was found, not
    // that something was shown.
    ASSERT_TRUE(AdsManager::ShowAds(PlacementNames::LevelComplete));
    crossPromoTries.push_back(CountLogged(kCrossPromoRefusal));
    EXPECT_EQ(CountLogged(kNetworkRefusal), 1);
    counters.push_back(SaveData::Instance()->TolvarAdsConditionalCounter);
  }
  // The counter on entry decides the path. Calls one to four enter with 1 to 4 and go to the
  // network. The fifth enters with 5, takes the cross-promotion path and leaves 6. The sixth
  // enters with 6, goes to the network and wraps the counter to 1.
  EXPECT_EQ(crossPromoTries, (std::vector<int>{0, 0, 0, 0, 2, 0}));
  EXPECT_EQ(counters, (std::vector<int>{2, 3, 4, 5, 6, 1}));
}

TEST_F(AdsPlacementsTest, WithCrossPromotionOffBothIsTheNetworkAndCrossPromoShowsNothing) {
  Ready({AdPlacements(true, PlacementNames::LevelComplete, PlacementTypes::Both),
         AdPlacements(true, PlacementNames::LoadingScreen, PlacementTypes::CrossPromo)},
        false);
  LUDSettings::Instance().EnableCrossPromo = false;
  SaveData::Instance()->TolvarAdsConditionalCounter = 5;  // the cross-promotion's turn, were it on
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AdsManager::ShowAds(PlacementNames::LevelComplete));
  EXPECT_EQ(CountLogged(kNetworkRefusal), 3);
  EXPECT_EQ(CountLogged(kCrossPromoRefusal), 0);
  // Network shows made while cross-promotion is off do not advance the counter, so the turn at 5
  // is still waiting when it is switched on again.
  EXPECT_EQ(SaveData::Instance()->TolvarAdsConditionalCounter, 5);

  engine::Log::ClearCaptured();
  // A CrossPromo placement has no network fallback here: the call returns true but leaves neither
  // a log line nor a network call.
  ASSERT_TRUE(AdsManager::ShowAds(PlacementNames::LoadingScreen));
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_TRUE(TestNetwork::Calls().empty());
}

TEST_F(AdsPlacementsTest, AControllerStillStartingIsAskedToInitialiseAndTheNextCallSucceeds) {
  // No frames are pumped after this, so the first request meets a controller that exists but is
  // not initialised.
  Vantrel* c = MakeController();
  EXPECT_EQ(c->gameObject().GetComponent<TolvarInteractive::Vantrel::VT_PrivacyConsent>(), nullptr);
  AdsManager::ShowBanner(PlacementNames::MainMenu);
  EXPECT_TRUE(Logged("Ludora: Vantrel Instance Not Initialized !"));
  // The consent component was absent before the request and is there after it, which shows that
  // the refused banner request itself set the initialisation going.
  EXPECT_NE(c->gameObject().GetComponent<TolvarInteractive::Vantrel::VT_PrivacyConsent>(), nullptr);
  EXPECT_TRUE(TestNetwork::Calls().empty());
  ASSERT_TRUE(PumpUntil([&] { return c->IsInitialized; }));
  // Initialisation may make network calls of its own; only those of the second banner request are
  // to be compared.
  TestNetwork::ClearCalls();
  AdsManager::ShowBanner(PlacementNames::MainMenu);
  EXPECT_EQ(TestNetwork::CallTexts(), (Texts{"LoadBanner(SMART, 2)", "LoadBanner(SMART, 2)"}));
  EXPECT_TRUE(Logged("Ludora: Show Banner Called ----------> Placement Name : MainMenu"));
}

// The requests reach the cross-promotion component, which has nothing downloaded here and says
// so; the facade's hide only logs.
TEST_F(AdsPlacementsTest, CrossPromotionFormatsOutsideThePlacementsReachTheCrossPromotion) {
  // An empty placement list is enough, because these formats are not looked up by placement.
  Ready({}, true);
  AdsManager::ShowCrosspromoIcon();
  AdsManager::HideCrosspromoIcon();
  AdsManager::ShowCrosspromoVideo();
  AdsManager::ShowCrosspromoNativeAd();
  AdsManager::HideCrosspromoNativeAd();
  std::vector<std::string> lines;
  for (const auto& l : engine::Log::Captured()) lines.push_back(l.text);
  // Five requests give six lines: icon and video each add the component's answer after the
  // facade's line, hiding the icon and showing the native ad log one line each, and hiding the
  // native ad logs nothing.
  EXPECT_EQ(lines, (Texts{"Ludora: Show Crosspromo Icon Called ---------->",
                          "Brisko: Icon Ad either not enabled or not ready!",
                          "Ludora: Hide Crosspromo Icon Called ---------->",
                          "Ludora: Show Crosspromo Video Called ---------->", "Brisko: Video Ad not ready yet!",
                          "Ludora: Show Crosspromo NativeAd Called ---------->"}));
  EXPECT_TRUE(TestNetwork::Calls().empty());
  // With the switch off even the facade's own "Called" lines are missing, so the switch is tested
  // before anything is logged.
  LUDSettings::Instance().EnableCrossPromo = false;
  engine::Log::ClearCaptured();
  AdsManager::ShowCrosspromoIcon();
  AdsManager::ShowCrosspromoNativeAd();
  EXPECT_TRUE(engine::Log::Captured().empty());
}

}  // namespace
