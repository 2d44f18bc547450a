// The local test network behind the mediation agent: events on a later frame, loads
// refused before initialisation, scripted fills and failures, its advertisements drawn
// over the game (the banner at its edge, full-screen ones taking every tap), the
// interstitial's 3 s close, the rewarded video's 5 s countdown, the music ducked.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/WorldFixture.h"
#include "sound/AudioMixer.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

using ads::FullScreen;
using ads::Mediation;
using ads::TestNetwork;
using engine::GameObject;
using engine::Vec2;

namespace {

// Each test starts with a full-window game button, a network with a 0.5 s load delay, and handlers
// that write each event into seen as text. Comparing seen as a whole catches missing, extra and
// misordered events alike. Show failures are not recorded here; the test that needs them adds its
// own handlers.
class TestNetworkTest : public testing_support::WorldTest {
 protected:
  TestNetworkTest() {
    ui::UiSystem::Get().SetScreenSize({1280, 720});
    // A game screen: one button over the whole window.
    GameObject* canvas = engine::CreateObject("GameCanvas");
    canvas->AddComponent<ui::RectTransform>()->StretchOverParent();
    // The advertisements have to take taps ahead of a canvas with this order, not merely ahead of
    // an empty screen.
    canvas->AddComponent<ui::Canvas>()->sortingOrder = 10;
    GameObject* b = engine::CreateObject("GameButton", canvas);
    b->AddComponent<ui::RectTransform>()->StretchOverParent();
    b->AddComponent<ui::Image>();
    b->AddComponent<ui::Button>()->onClick.AddListener([this] { ++gameTaps; });

    ads::NetworkBehaviour b0;
    b0.loadDelay = 0.5;
    TestNetwork::SetBehaviour(b0);
    ads::MediationEvents& e = Mediation::events();
    auto key = [this](const char* n) { return engine::HandlerKey::Named(this, n); };
    e.bannerLoaded.Add(key("bl"), [this] { seen.push_back("bannerLoaded"); });
    e.bannerLoadFailed.Add(key("bf"), [this](const ads::AdError& err) { seen.push_back("bannerFailed:" + err.message); });
    e.interstitialReady.Add(key("ir"), [this] { seen.push_back("interstitialReady"); });
    e.interstitialLoadFailed.Add(key("if"),
                                 [this](const ads::AdError& err) { seen.push_back("interstitialFailed:" + err.message); });
    e.interstitialClosed.Add(key("ic"), [this] { seen.push_back("interstitialClosed"); });
    e.rewardedVideoAvailabilityChanged.Add(
        key("ra"), [this](bool available) { seen.push_back(available ? "rewardedAvailable" : "rewardedUnavailable"); });
    e.rewardedVideoRewarded.Add(key("rr"), [this](const std::string&) { seen.push_back("rewarded"); });
    e.rewardedVideoClosed.Add(key("rc"), [this] { seen.push_back("rewardedClosed"); });
    Frame();
  }

  // Lays out first, because a control created since the last frame may not have its screen
  // rectangle yet. Aiming at the measured centre keeps the tests free of the control's position.
  void TapCentreOf(GameObject* o) {
    ui::UiSystem& u = ui::UiSystem::Get();
    u.Layout();
    u.Tap(o->GetComponent<ui::RectTransform>()->screenRect().center());
  }
  // The middle of the 1280x720 screen set in the constructor, which hits the game button whenever
  // nothing covers it.
  void TapScreenCentre() { ui::UiSystem::Get().Tap({640, 360}); }
  // Initialised, with an interstitial loaded and the events so far forgotten.
  void LoadedInterstitial() {
    // The helper must return void, since ASSERT_TRUE leaves it with a plain return. The one second
    // run covers the fixture's 0.5 s delay as well as the shorter one of the music test.
    Mediation::Init("key");
    Mediation::LoadInterstitial();
    RunFor(1);
    ASSERT_TRUE(Mediation::IsInterstitialReady());
    seen.clear();
  }

  int gameTaps = 0;
  std::vector<std::string> seen;
};

TEST_F(TestNetworkTest, EventsComeOnALaterFrameAfterTheLoadDelayNeverInsideTheCall) {
  Mediation::Init("any text at all");
  Mediation::LoadInterstitial();
  EXPECT_TRUE(seen.empty());
  Frame();  // the next frame, but the delay has not passed
  EXPECT_TRUE(seen.empty());
  RunFor(0.5);
  // Init alone sets the rewarded video loading, and it was called before LoadInterstitial with the
  // same delay, so its event comes first.
  EXPECT_EQ(seen, (std::vector<std::string>{"rewardedAvailable", "interstitialReady"}));

  // Even without a delay, not inside the call, nor in the frame it was made in.
  ads::NetworkBehaviour now;
  now.loadDelay = 0;
  TestNetwork::SetBehaviour(now);
  seen.clear();
  Mediation::DestroyBanner();
  Mediation::LoadBanner(ads::BannerSize::BANNER, ads::kBannerBottom);
  EXPECT_TRUE(seen.empty());
  Frame();
  // DestroyBanner had nothing to destroy and leaves no event behind; only the load reports.
  EXPECT_EQ(seen, std::vector<std::string>{"bannerLoaded"});
}

TEST_F(TestNetworkTest, LoadsBeforeInitialisationAreRefusedWithAnErrorEvent) {
  Mediation::LoadBanner(ads::BannerSize::SMART, ads::kBannerBottom);
  Mediation::LoadInterstitial();
  Mediation::Init("");  // an empty key initialises nothing
  EXPECT_FALSE(Mediation::IsInitialized());
  // Twice the load delay, so a refused load that filled anyway would show up in seen.
  RunFor(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"bannerFailed:Test network: not initialised, load refused",
                                            "interstitialFailed:Test network: not initialised, load refused"}));
  EXPECT_FALSE(TestNetwork::BannerShown());
  EXPECT_FALSE(Mediation::IsInterstitialReady());
  EXPECT_FALSE(Mediation::IsRewardedVideoAvailable());
}

// Banner rounds: the script refuses the first and fills the second, then the rate of 0 refuses the
// third. Interstitial rounds: the script refuses the first, then the rate of 1 fills the second.
TEST_F(TestNetworkTest, ScriptedFillsComeFirstInOrderThenTheFillRateDecides) {
  ads::NetworkBehaviour b;
  b.loadDelay = 0.1;
  b.bannerFills = {{false, "No fill from the script"}, {true, ""}};
  b.bannerFillRate = 0;
  b.interstitialFills = {{false, "Timeout"}};
  b.interstitialFillRate = 1;
  // Keeps the rewarded video's availability out of seen, which is compared whole below.
  b.rewardedAvailable = false;
  TestNetwork::SetBehaviour(b);
  Mediation::Init("key");
  for (int i = 0; i < 3; ++i) {
    Mediation::LoadBanner(ads::BannerSize::BANNER, ads::kBannerTop);
    Mediation::LoadInterstitial();
    // Longer than the 0.1 s delay, so both events of a round arrive before the next round's calls.
    RunFor(0.2);
  }
  // Three rounds give five events, not six: the third interstitial load reports nothing while the
  // second round's is still waiting to be shown.
  EXPECT_EQ(seen, (std::vector<std::string>{"bannerFailed:No fill from the script", "interstitialFailed:Timeout",
                                            "bannerLoaded", "interstitialReady", "bannerFailed:No fill"}));
}

TEST_F(TestNetworkTest, TheSameFillRateAndSeedGiveTheSameOutcomes) {
  auto outcomes = [this] {
    ads::NetworkBehaviour b;
    b.loadDelay = 0;
    b.bannerFillRate = 0.5;
    b.seed = 7;
    // Setting the behaviour again with the same seed has to restart the random sequence, or the
    // second run would carry on from where the first stopped.
    TestNetwork::SetBehaviour(b);
    seen.clear();
    for (int i = 0; i < 20; ++i) {
      Mediation::LoadBanner(ads::BannerSize::BANNER, ads::kBannerBottom);
      // With no load delay one frame delivers the outcome, so each load has reported before the
      // next is made.
      Frame();
    }
    // The lambda returns a copy, so the first result survives the clear at the start of the second
    // run.
    return seen;
  };
  Mediation::Init("key");
  RunFor(1);  // the rewarded video's availability has come
  const auto first = outcomes();
  // One event for each load. A late availability event would make it 21, which is why the run
  // above waits for it.
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(outcomes(), first);
  const auto filled = std::count(first.begin(), first.end(), "bannerLoaded");
  // Equal runs alone would also pass if each load had the same outcome. At a rate of 0.5 about 10
  // of 20 fill, and 4 to 16 are accepted.
  EXPECT_GT(filled, 3);
  EXPECT_LT(filled, 17);
}

// No frame runs here, so calls must be recorded as they are made. Those before Init, those with
// nothing to show and the plain availability query are recorded too.
TEST_F(TestNetworkTest, EveryCallIsRecordedInOrderWithItsArguments) {
  Mediation::SetConsent(false);
  Mediation::SetMetaData("do_not_sell", "true");
  Mediation::ValidateIntegration();
  Mediation::Init("opaque key");
  Mediation::LoadBanner(ads::BannerSize::SMART, 0);
  Mediation::DisplayBanner();
  Mediation::HideBanner();
  Mediation::DestroyBanner();
  Mediation::LoadInterstitial();
  Mediation::ShowInterstitial();
  Mediation::IsRewardedVideoAvailable();
  Mediation::ShowRewardedVideo();
  Mediation::OnApplicationPause(true);
  EXPECT_EQ(TestNetwork::CallTexts(),
            (std::vector<std::string>{"SetConsent(false)", "SetMetaData(do_not_sell, true)", "ValidateIntegration()",
                                      "Init(opaque key)", "LoadBanner(SMART, 0)", "DisplayBanner()", "HideBanner()",
                                      "DestroyBanner()", "LoadInterstitial()", "ShowInterstitial()",
                                      "IsRewardedVideoAvailable()", "ShowRewardedVideo()",
                                      "OnApplicationPause(true)"}));
  // Count goes by the bare name, whatever the arguments were.
  EXPECT_EQ(TestNetwork::Count("LoadBanner"), 1);
  TestNetwork::ClearCalls();
  EXPECT_TRUE(TestNetwork::Calls().empty());
}

// One placement with the rectangle expected for it. BANNER is 320x50 points, so 640x100 pixels:
// centred, its left is (1280 - 640) / 2 = 320, and at the bottom its top is 720 - 100 = 620.
struct BannerCase {
  const char* name;
  ads::BannerSize size;
  int position;
  float left, top, width, height;  // window pixels on a 1280x720 screen (2 pixels a point)
};
// GoogleTest finds this by argument type and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

// Deriving from the fixture gives each case the same screen, network behaviour and handlers as the
// plain tests.
class BannerPlacement : public TestNetworkTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerPlacement, TheStripHasItsSizeAtItsEdgeAndShowsItselfOnceLoaded) {
  const BannerCase& c = GetParam();
  Mediation::Init("key");
  Mediation::LoadBanner(c.size, c.position);
  EXPECT_FALSE(TestNetwork::BannerShown());
  // Just past the 0.5 s delay; the banner then has to be visible without a DisplayBanner call.
  RunFor(0.6);
  ASSERT_TRUE(TestNetwork::BannerShown());
  // The measured rectangle is that of the child holding the advertisement, not of the banner's
  // root object.
  GameObject* strip = TestNetwork::BannerObject()->Find("Strip");
  ui::UiSystem::Get().Layout();
  const ui::Rect r = strip->GetComponent<ui::RectTransform>()->screenRect();
  // Half a pixel of tolerance absorbs float rounding in the layout while still catching a shift of
  // one pixel.
  EXPECT_NEAR(r.x, c.left, 0.5f);
  EXPECT_NEAR(r.y, c.top, 0.5f);
  EXPECT_NEAR(r.w, c.width, 0.5f);
  EXPECT_NEAR(r.h, c.height, 0.5f);
  Mediation::HideBanner();
  EXPECT_FALSE(TestNetwork::BannerShown());
  Mediation::DisplayBanner();  // still loaded
  EXPECT_TRUE(TestNetwork::BannerShown());
  Mediation::DestroyBanner();
  Mediation::DisplayBanner();  // nothing left to display
  EXPECT_FALSE(TestNetwork::BannerShown());
}

// The lambda makes each case's name part of its test name, so names must be unique and hold only
// letters, digits and underscores. The last case passes 0 as the position and expects the same
// place as kBannerBottom.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BannerPlacement,
    testing::Values(BannerCase{"BannerAtTheBottom", ads::BannerSize::BANNER, ads::kBannerBottom, 320, 620, 640, 100},
                    BannerCase{"LargeAtTheTop", ads::BannerSize::LARGE, ads::kBannerTop, 320, 0, 640, 180},
                    BannerCase{"RectangleAtTheTop", ads::BannerSize::RECTANGLE, ads::kBannerTop, 340, 0, 600, 500},
                    BannerCase{"SmartAcrossTheBottom", ads::BannerSize::SMART, ads::kBannerBottom, 0, 620, 1280, 100},
                    BannerCase{"UnknownEdgeIsTheBottom", ads::BannerSize::SMART, 0, 0, 620, 1280, 100}),
    [](const testing::TestParamInfo<BannerCase>& i) { return std::string(i.param.name); });

TEST_F(TestNetworkTest, AnInterstitialTakesEveryTapAndCanBeClosedAfterThreeRealSeconds) {
  LoadedInterstitial();
  TapScreenCentre();
  // Proves that the button does take taps when uncovered; without this, the unchanged count
  // further down would prove nothing.
  ASSERT_EQ(gameTaps, 1);
  engine::Time::SetTimeScale(0);  // a paused game does not hold the close button back
  Mediation::ShowInterstitial();
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::Interstitial);
  EXPECT_FALSE(Mediation::IsInterstitialReady());  // each one is shown once
  // The checks at 2.9 s and 3.1 s enclose the 3 s limit. With the time scale at 0, only a
  // countdown in real time can pass the second.
  RunFor(2.9);
  EXPECT_EQ(TestNetwork::CloseControl(), nullptr);
  TapScreenCentre();
  RunFor(0.2);
  ASSERT_NE(TestNetwork::CloseControl(), nullptr);
  // Tapped once without and once with the close control on screen: neither tap may reach the game,
  // and this one must not close the advertisement either.
  TapScreenCentre();
  EXPECT_EQ(gameTaps, 1);  // the game below took none of them
  EXPECT_TRUE(seen.empty());

  TapCentreOf(&TestNetwork::CloseControl()->gameObject());
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::None);
  EXPECT_TRUE(seen.empty());  // the closed event comes on a later frame
  Frame();
  EXPECT_EQ(seen, std::vector<std::string>{"interstitialClosed"});
  // The advertisement is gone, so the same tap reaches the game button again and the count goes
  // from 1 to 2.
  TapScreenCentre();
  EXPECT_EQ(gameTaps, 2);
}

TEST_F(TestNetworkTest, ARewardedVideoRewardsAfterFiveRealSecondsAndThenCloses) {
  Mediation::Init("key");
  RunFor(0.6);
  ASSERT_TRUE(Mediation::IsRewardedVideoAvailable());
  seen.clear();
  engine::Time::SetTimeScale(0);
  Mediation::ShowRewardedVideo();
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::RewardedVideo);
  EXPECT_NE(TestNetwork::CloseControl(), nullptr);  // closable at any time
  RunFor(4.9);
  // Showing the video uses it up, which is reported as unavailable at once or soon after, well
  // before the reward. The checks at 4.9 s and 5.1 s enclose the 5 s countdown.
  EXPECT_EQ(seen, std::vector<std::string>{"rewardedUnavailable"});
  EXPECT_FALSE(TestNetwork::RewardEarned());
  RunFor(0.2);
  EXPECT_TRUE(TestNetwork::RewardEarned());
  EXPECT_EQ(seen, (std::vector<std::string>{"rewardedUnavailable", "rewarded"}));
  // Earning the reward leaves the video on screen with its close control, so closing it still
  // takes a tap.
  TapCentreOf(&TestNetwork::CloseControl()->gameObject());
  RunFor(0.6);  // the next video loads in the background
  EXPECT_EQ(seen, (std::vector<std::string>{"rewardedUnavailable", "rewarded", "rewardedClosed", "rewardedAvailable"}));
  EXPECT_TRUE(Mediation::IsRewardedVideoAvailable());
}

TEST_F(TestNetworkTest, ARewardedVideoClosedEarlyGivesNoReward) {
  Mediation::Init("key");
  RunFor(0.6);
  Mediation::ShowRewardedVideo();
  // The second call must not queue another video: exactly one closed event is expected at the end.
  Mediation::ShowRewardedVideo();  // one at a time
  RunFor(2);
  TapCentreOf(&TestNetwork::CloseControl()->gameObject());
  // Long enough for a whole 5 s countdown, so one that kept running after the early close would
  // show up as a reward.
  RunFor(10);
  // Counts are used because availability events also land in seen during this long run.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "rewarded"), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "rewardedClosed"), 1);
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::None);
}

TEST_F(TestNetworkTest, AFullScreenAdvertisementTurnsTheMusicDownUntilItCloses) {
  // The Duck parameter sets the gain of the Ducking group, so the test can read the effect through
  // GroupGain.
  const std::string mixerJson =
      R"({"groups": [{"name": "Master"}, {"name": "Ducking", "parent": "Master"}],
          "exposedParameters": [{"name": "Duck", "group": "Ducking"}]})";
  WriteResource("Audio/DuckMixer", mixerJson);
  ads::NetworkBehaviour b;
  b.loadDelay = 0.1;
  b.duckMixer = "Audio/DuckMixer";
  b.duckParameter = "Duck";
  b.duckValue = 0.25f;
  TestNetwork::SetBehaviour(b);
  // The network is given only the resource path, so its change is visible here only if that path
  // leads both to the same mixer.
  sound::AudioMixerPtr mixer = sound::AudioMixer::Load("Audio/DuckMixer");
  ASSERT_NE(mixer, nullptr);
  // A level other than full volume, so that the last check tells restoring the earlier value from
  // resetting to 1.
  mixer->SetFloat("Duck", 0.8f);
  LoadedInterstitial();
  Mediation::ShowInterstitial();
  // No frame has run since the call, so the music must already be down when ShowInterstitial
  // returns; the tap that closes it must likewise restore the level at once.
  EXPECT_FLOAT_EQ(mixer->GroupGain("Ducking"), 0.25f);
  RunFor(3.1);
  TapCentreOf(&TestNetwork::CloseControl()->gameObject());
  EXPECT_FLOAT_EQ(mixer->GroupGain("Ducking"), 0.8f);
}

TEST_F(TestNetworkTest, ShowsWithNothingLoadedFailOnALaterFrame) {
  std::vector<std::string> failures;
  Mediation::events().interstitialShowFailed.Add(engine::HandlerKey::Named(this, "isf"),
                                                 [&](const ads::AdError& e) { failures.push_back(e.message); });
  Mediation::events().rewardedVideoShowFailed.Add(engine::HandlerKey::Named(this, "rsf"),
                                                  [&](const ads::AdError& e) { failures.push_back(e.message); });
  Mediation::ShowInterstitial();
  Mediation::ShowRewardedVideo();
  EXPECT_TRUE(failures.empty());
  // One frame is enough: a failed show does not wait for the 0.5 s load delay. Init was not called
  // either, yet the message speaks of nothing to show.
  Frame();
  EXPECT_EQ(failures, (std::vector<std::string>{"Test network: no interstitial to show",
                                                "Test network: no rewarded video to show"}));
  EXPECT_EQ(TestNetwork::Showing(), FullScreen::None);
}

// Covers a missing resource, which is reported by the return value, and a partial one, whose
// values replace those set by the fixture, such as 2 s for the 0.5 s delay.
TEST_F(TestNetworkTest, BehaviourIsReadFromAResource) {
  WriteResource("Ads/Scripted", R"({"loadDelay": 2, "bannerFills": [{"fill": false, "error": "Designer said no"}],
                                   "rewardedAvailable": false})");
  EXPECT_FALSE(TestNetwork::LoadBehaviour("Ads/Missing"));
  ASSERT_TRUE(TestNetwork::LoadBehaviour("Ads/Scripted"));
  EXPECT_EQ(TestNetwork::Behaviour().loadDelay, 2);
  // Has to be an ASSERT, because the next line indexes the first fill and must not run on an empty
  // list.
  ASSERT_EQ(TestNetwork::Behaviour().bannerFills.size(), 1u);
  EXPECT_EQ(TestNetwork::Behaviour().bannerFills[0].error, "Designer said no");
  EXPECT_FALSE(TestNetwork::Behaviour().rewardedAvailable);
  EXPECT_EQ(TestNetwork::Behaviour().bannerFillRate, 1.0);  // not named: the default
}

}  // namespace
