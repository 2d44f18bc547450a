// The mediation controller against the local test network: one controller per process,
// the advertisement timer in real time, the banner and interstitial rules, the empty key,
// the consent handed to the network, rewarded videos, cross-promotion not ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "mediation/ControllerFixture.h"
#include "mediation/VT_GameAnalytics.h"
#include "mediation/VT_PrivacyConsent.h"

using ads::FullScreen;
using ads::TestNetwork;
using TolvarInteractive::Vantrel::VT_GameAnalytics;
using TolvarInteractive::Vantrel::VT_PrivacyConsent;
using Texts = std::vector<std::string>;

namespace {

// Compared with the log as a fixed text. The 30 in it does not follow the timer length: the tests
// below expect this same line while adTimer is 20 seconds.
constexpr const char* kTooEarly = "Brisko: Cannot show interstitial before 30 seconds !";

class VantrelTest : public testing_support::ControllerTest {};

TEST_F(VantrelTest, ASecondControllerDestroysItsWholeObjectAndTheFirstStays) {
  // The controllers here come from a scene and not from MakeController, so the settings have to be
  // written before LoadScene creates them.
  WriteResource(TolvarInteractive::Vantrel::VTSettings::ResourcePath, vt.dump());
  WriteScene("TwoControllers", R"({"objects": [
      {"name": "First", "components": [{"type": "Vantrel"}]},
      {"name": "Second", "components": [{"type": "Vantrel"}], "children": [{"name": "SecondChild"}]}]})");
  WriteScene("Next", R"({"objects": [{"name": "Other"}]})");
  world->LoadScene("TwoControllers");
  Frame();
  ASSERT_NE(Vantrel::Instance().get(), nullptr);
  EXPECT_EQ(Vantrel::Instance()->gameObject().name(), "First");
  EXPECT_EQ(world->FindObjectByName("Second"), nullptr);
  EXPECT_EQ(world->FindObjectByName("SecondChild"), nullptr);
  // The next scene holds no controller of its own, so an instance found afterwards can only be the
  // first one carried across the load.
  world->LoadScene("Next");
  Frames(2);
  ASSERT_NE(Vantrel::Instance().get(), nullptr);  // it survives scene loads
  EXPECT_EQ(Vantrel::Instance()->gameObject().name(), "First");
}

TEST_F(VantrelTest, StartingUpFetchesTheIdsInitialisesTheNetworkAndRequestsAdsThreeSecondsLater) {
  // Settings are changed before MakeController throughout these tests. This one accounts for the
  // ValidateIntegration() call expected just ahead of Init.
  vt["Validation"] = true;
  Vantrel* c = MakeController();
  ASSERT_TRUE(InitializeAndWait(*c));
  EXPECT_NE(c->gameObject().GetComponent<VT_PrivacyConsent>(), nullptr);
  // The region first: the server answers "outside the area", so consent counts as given.
  EXPECT_EQ(server.paths(), (Texts{"/getconfig/pubvendors", kIdsPath}));
  EXPECT_EQ(c->MED_KEY, "key-google");  // the exchange failed: the asset's key
  // The whole list is compared, so an extra, missing or reordered call fails. Consent and the
  // metadata have to reach the network before Init, and do_not_sell is the opposite of the
  // consent.
  EXPECT_EQ(TestNetwork::CallTexts(),
            (Texts{"SetConsent(true)", "SetMetaData(do_not_sell, false)", "SetMetaData(is_child_directed, false)",
                   "SetMetaData(AdColony_COPPA, false)", "SetMetaData(AppLovin_AgeRestrictedUser, false)",
                   "ValidateIntegration()", "Init(key-google)"}));
  TestNetwork::ClearCalls();
  // The two runs bracket the delay: nothing may be requested by 2.9 s, and both requests must be
  // out by 3.1 s. The analytics component appears in the same window.
  RunFor(2.9);
  EXPECT_TRUE(TestNetwork::Calls().empty());
  EXPECT_EQ(c->gameObject().GetComponent<VT_GameAnalytics>(), nullptr);
  RunFor(0.2);
  EXPECT_EQ(TestNetwork::CallTexts(), (Texts{"LoadBanner(SMART, 2)", "LoadInterstitial()"}));
  EXPECT_NE(c->gameObject().GetComponent<VT_GameAnalytics>(), nullptr);
  RunFor(0.5);
  EXPECT_TRUE(c->isBannerLoaded);
  EXPECT_TRUE(c->isInterstitialLoaded);
  EXPECT_TRUE(c->isRewardedVideoAvailable);
  EXPECT_FALSE(TestNetwork::BannerShown());  // loaded and waiting
}

TEST_F(VantrelTest, TheServersTimerLengthReplacesTheAssetsAfterTheExchange) {
  // The reply is two JSON objects separated by a line break, the first with the banner settings
  // and the timer, the second with the key. The spaces around the key are deliberate: MED_KEY must
  // come out as "server-key" without them.
  server.Reply(kIdsPath, R"({"Data":[{"Platform":"Google","BannerSize":3,"BannerPosition":1,"AdTimer":45.0}]})"
                         "\n"
                         R"({"Data":[{"Platform":"Google","Network":"ISKey","AdKey":" server-key "}]})");
  Vantrel* c = MakeController();
  EXPECT_FLOAT_EQ(c->adTimer, 20.0f);
  ASSERT_TRUE(InitializeAndWait(*c));
  EXPECT_FLOAT_EQ(c->adTimer, 45.0f);
  EXPECT_EQ(c->MED_KEY, "server-key");
  RunFor(3.1);
  EXPECT_EQ(TestNetwork::Count("LoadBanner"), 1);
  // The interstitial request follows the banner's, so the banner is the last call but one. Size 3
  // and position 1 from the server give BANNER, 1 in place of the SMART, 2 seen with the asset's
  // values.
  EXPECT_EQ(TestNetwork::Calls().at(TestNetwork::Calls().size() - 2).Text(), "LoadBanner(BANNER, 1)");
}

TEST_F(VantrelTest, TheTimerCountsRealTimeEvenWhileTheGameStandsStill) {
  // Taken before the controller exists because its timer runs from creation, not from the end of
  // initialisation. Measured from here the 20 seconds end between made + 19.9 and made + 20.05.
  const double made = world->unscaledTime();
  Vantrel* c = MakeController();
  ASSERT_TRUE(InitializeAndWait(*c));
  // With the interstitial already loaded, the refusals below can only come from the timer and not
  // from a missing advertisement.
  RunUntilLoaded(*c);  // about 4 s after start
  engine::Time::SetTimeScale(0);
  engine::Log::ClearCaptured();
  EXPECT_FALSE(c->ShowInterstitial());
  EXPECT_FALSE(Vantrel::CanShowAd());
  // One line for two questions: ShowInterstitial logs its refusal, while CanShowAd answers without
  // logging.
  EXPECT_EQ(CountLogged(kTooEarly), 1);
  RunUntilRealTime(made + 19.9);
  EXPECT_FALSE(c->ShowInterstitial());
  RunUntilRealTime(made + 20.05);
  EXPECT_TRUE(Vantrel::CanShowAd());
  EXPECT_TRUE(c->ShowInterstitial());
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::Interstitial);
  EXPECT_EQ(CountLogged("Brisko: Showing Interstitial."), 1);

  // Closing it starts the timer again, and the next interstitial is requested.
  RunFor(3.1);
  TapClose();
  // Cleared after the tap and before the frame, because the request for the next interstitial is
  // made while that frame runs.
  TestNetwork::ClearCalls();
  Frame();
  EXPECT_FALSE(Vantrel::CanShowAd());
  EXPECT_EQ(TestNetwork::CallTexts(), Texts{"LoadInterstitial()"});
  RunFor(19.8);
  EXPECT_FALSE(c->ShowInterstitial());
  RunFor(0.3);
  EXPECT_TRUE(c->ShowInterstitial());
}

TEST_F(VantrelTest, AClosingCrossPromotionInterstitialRestartsTheSameTimer) {
  Vantrel* c = MakeController();
  // No initialisation is needed here: the timer opens 20 seconds after the controller is made,
  // whether or not the network has started.
  RunFor(20.1);
  ASSERT_TRUE(Vantrel::CanShowAd());
  RunFor(10);
  c->ResetAdTimer();
  EXPECT_FALSE(Vantrel::CanShowAd());
  RunFor(19.9);
  EXPECT_FALSE(Vantrel::CanShowAd());
  RunFor(0.2);
  EXPECT_TRUE(Vantrel::CanShowAd());
  // A reset while the timer runs starts it over; the older wait does not open it.
  RunFor(1);
  // Two resets ten seconds apart. The first wait would end 10 s after the second reset, so a timer
  // still closed 19.9 s after that reset shows the older wait no longer counts.
  c->ResetAdTimer();
  RunFor(10);
  c->ResetAdTimer();
  RunFor(19.9);
  EXPECT_FALSE(Vantrel::CanShowAd());
}

TEST_F(VantrelTest, WithTheTimerDisabledInterstitialsAreNeverHeldBack) {
  vt["EnableTimer"] = false;
  Vantrel* c = MakeController();
  EXPECT_TRUE(Vantrel::CanShowAd());
  ASSERT_TRUE(InitializeAndWait(*c));
  RunUntilLoaded(*c);
  EXPECT_TRUE(c->ShowInterstitial());
  RunFor(3.1);
  TapClose();
  Frame();
  EXPECT_TRUE(Vantrel::CanShowAd());
  // Time for the interstitial requested on closing to load. Showing it this soon proves that
  // closing started no wait.
  RunFor(0.6);
  EXPECT_TRUE(c->ShowInterstitial());
  EXPECT_FALSE(Logged(kTooEarly));
}

TEST_F(VantrelTest, ShowBannerWithNothingLoadedSendsTwoRequestsAndTheLoadedBannerWaitsHidden) {
  Vantrel* c = MakeController();
  ASSERT_TRUE(InitializeAndWait(*c));
  TestNetwork::ClearCalls();
  c->ShowBanner();  // before the first request of the start-up
  EXPECT_EQ(TestNetwork::CallTexts(), (Texts{"LoadBanner(SMART, 2)", "LoadBanner(SMART, 2)"}));
  // Still well short of the three-second start-up request, so the banner that loads comes from the
  // ShowBanner call above.
  RunFor(0.6);
  ASSERT_TRUE(c->isBannerLoaded);
  EXPECT_FALSE(TestNetwork::BannerShown());  // hidden at once, though the game asked for it
  TestNetwork::ClearCalls();
  c->ShowBanner();
  EXPECT_EQ(TestNetwork::CallTexts(), Texts{"DisplayBanner()"});
  EXPECT_TRUE(TestNetwork::BannerShown());

  // Hiding destroys it and asks for the next one at once.
  TestNetwork::ClearCalls();
  c->HideBanner();
  EXPECT_EQ(TestNetwork::CallTexts(), (Texts{"DestroyBanner()", "LoadBanner(SMART, 2)"}));
  EXPECT_FALSE(TestNetwork::BannerShown());
  EXPECT_FALSE(c->isBannerLoaded);
}

TEST_F(VantrelTest, ABannerThatFailsIsLoggedAndRequestedAgainOnlyByTheNextShow) {
  // A single scripted answer, used up by the first banner request.
  network["bannerFills"] = {{{"fill", false}, {"error", "No fill today"}}};
  Vantrel* c = MakeController();
  ASSERT_TRUE(InitializeAndWait(*c));
  RunFor(3.7);
  EXPECT_TRUE(Logged("Brisko: Banner Failed to load: No fill today"));
  EXPECT_FALSE(c->isBannerLoaded);
  EXPECT_EQ(TestNetwork::Count("LoadBanner"), 1);
  c->ShowBanner();
  // One request from the start-up plus the two that ShowBanner sends when nothing is loaded. The
  // failure itself adds none.
  EXPECT_EQ(TestNetwork::Count("LoadBanner"), 3);
}

TEST_F(VantrelTest, AnEmptyKeyStillRequestsABannerAndAnInterstitialThreeSecondsLater) {
  vt["MEDKEY_Google"] = "";
  Vantrel* c = MakeController();
  // The wait succeeds although IsInitialized stays false, so its result says nothing about whether
  // the network was started.
  ASSERT_TRUE(InitializeAndWait(*c));
  EXPECT_FALSE(c->IsInitialized);
  EXPECT_EQ(TestNetwork::Count("Init"), 0);
  EXPECT_TRUE(TestNetwork::Calls().empty());
  RunFor(3.1);
  EXPECT_EQ(TestNetwork::CallTexts(), (Texts{"LoadBanner(SMART, 2)", "LoadInterstitial()"}));
  EXPECT_FALSE(c->IsInitialized);
  EXPECT_FALSE(ads::Mediation::IsInitialized());
  EXPECT_NE(c->gameObject().GetComponent<VT_GameAnalytics>(), nullptr);  // analytics start regardless
  RunFor(1);
  EXPECT_FALSE(c->isBannerLoaded);  // the network refused the loads; no handler heard it
  EXPECT_FALSE(Logged("Brisko: Banner Failed to load: Test network: not initialised, load refused"));
}

TEST_F(VantrelTest, DoNotSellIsFalseExactlyWhenTheStoredConsentIsOne) {
  struct Case {
    const char* stored;  // nullptr: no key
    bool asText;
    const char* doNotSell;
  };
  // Only the integer 1 counts as consent; the same digit stored as text does not. That row comes
  // right after the accepted one, so it also checks that ConsentGiven goes back to false on the
  // same controller.
  const Case cases[] = {{nullptr, false, "true"}, {"2", false, "true"}, {"0", false, "true"},
                        {"1", false, "false"}, {"1", true, "true"}};
  Vantrel* c = MakeController();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.stored ? k.stored : "absent") + (k.asText ? " as text" : ""));
    // Removes the previous row's value, so that the absent case is really absent and the text case
    // has no integer left beside it.
    engine::Preferences::DeleteKey("ConsentGiven");
    if (k.stored && k.asText) engine::Preferences::SetString("ConsentGiven", k.stored);
    if (k.stored && !k.asText) engine::Preferences::SetInt("ConsentGiven", std::stoi(k.stored));
    TestNetwork::ClearCalls();
    // Called directly, without the region request, which could store a consent value of its own
    // and hide the one under test.
    c->InitializeMediation();
    EXPECT_EQ(c->ConsentGiven, std::string(k.doNotSell) == "false");
    // Guards the two indexed reads below: with fewer calls the test stops here instead of reading
    // past the end.
    ASSERT_GE(TestNetwork::Calls().size(), 2u);
    EXPECT_EQ(TestNetwork::Calls()[0].Text(), std::string("SetConsent(") + (c->ConsentGiven ? "true" : "false") + ")");
    EXPECT_EQ(TestNetwork::Calls()[1].Text(), "SetMetaData(do_not_sell, " + std::string(k.doNotSell) + ")");
  }
}

TEST_F(VantrelTest, ARewardedVideoRaisesTheCompletionOnlyWhenWatchedToTheEnd) {
  Vantrel* c = MakeController();
  int completed = 0;
  Vantrel::OnRewardedVideoCompleted().Add(engine::HandlerKey::Named(this, "completed"), [&] { ++completed; });
  EXPECT_FALSE(c->IsRewardedVideoAvailable());
  c->ShowRewardedVideo();
  EXPECT_EQ(TestNetwork::Count("ShowRewardedVideo"), 0);  // nothing available: nothing asked
  ASSERT_TRUE(InitializeAndWait(*c));
  RunFor(0.6);
  ASSERT_TRUE(c->IsRewardedVideoAvailable());

  c->ShowRewardedVideo();  // closed early
  RunFor(2);
  TapClose();
  // Longer than the 5.1 s that completes a watched video below, so a completion wrongly raised
  // after the early close would be counted. The next video is also available by the end of it.
  RunFor(6);
  EXPECT_EQ(completed, 0);

  ASSERT_TRUE(c->IsRewardedVideoAvailable());
  c->ShowRewardedVideo();  // watched
  // The completion is raised while the video is still on screen, before the close is tapped.
  RunFor(5.1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Logged("Brisko: RewardedVideo completed."));
  TapClose();
  Frame();
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::None);
}

TEST_F(VantrelTest, CrossPromotionIsNotReadyAndItsInterstitialsFollowTheTimer) {
  Vantrel* c = MakeController();
  EXPECT_FALSE(c->ShowCrosspromoInterstitial());
  EXPECT_FALSE(c->ShowCrosspromoInterstitialVideo());
  EXPECT_EQ(CountLogged("Brisko: Cannot show crosspromo interstitial before 30 seconds !"), 2);
  RunFor(20.1);
  // Drops the two timer refusals, so the empty log below shows that, once the timer is open, these
  // calls return false without a message.
  engine::Log::ClearCaptured();
  EXPECT_FALSE(c->ShowCrosspromoInterstitial());
  EXPECT_FALSE(c->ShowCrosspromoInterstitialVideo());
  EXPECT_FALSE(c->ShowCrosspromoNativeAd());
  EXPECT_FALSE(c->ShowCrosspromoNativeVideoAd());
  EXPECT_FALSE(c->ShowCrosspromoNativeAdWithPosition(1, 2));
  EXPECT_FALSE(c->ShowCrosspromoNativeVideoAdWithPosition(1, 2));
  EXPECT_FALSE(c->IsCrossPromoInitialized());
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_TRUE(TestNetwork::Calls().empty());  // none of it reaches the mediated network
}

TEST_F(VantrelTest, ThePauseStateReachesTheNetworkOnlyOnceInitialised) {
  Vantrel* c = MakeController();
  c->OnApplicationPause(true);
  EXPECT_EQ(TestNetwork::Count("OnApplicationPause"), 0);
  ASSERT_TRUE(InitializeAndWait(*c));
  c->OnApplicationPause(true);
  c->OnApplicationPause(false);
  // Two and not three: the pause reported before initialisation is dropped, not kept and sent
  // later.
  EXPECT_EQ(TestNetwork::Count("OnApplicationPause"), 2);
}

}  // namespace
