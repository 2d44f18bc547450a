// The advertisement pacing rules against a live controller and the local test network:
// with every rule off the placements, the timer and their messages follow the facade's
// own sequence; with them on, the same moments hold interstitials back where the rules
// say; rewarded videos are capped per hour of the calendar, across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "mediation/AdPacing.h"
#include "mediation/AdsManager.h"
#include "mediation/ControllerFixture.h"
#include "native/Alerts.h"

using ads::FullScreen;
using ads::TestNetwork;
using TolvarInteractive::Ludora::Settings::AdPlacements;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::PlacementTypes;
using TolvarInteractive::Vantrel::AdPacing;
using TolvarInteractive::Vantrel::AdsManager;
using TolvarInteractive::Vantrel::VTSettings;
using Texts = std::vector<std::string>;

namespace {

constexpr const char* kRefusal = "Brisko: Cannot show interstitial before 30 seconds !";

std::string Shown(const char* placement) {
  return std::string("Ludora: Show Advertisement Called ----------> Placement Name : ") + placement;
}
std::string Held(const char* why, const char* placement) {
  return std::string("Ludora: Advertisement held back (") + why + ") ----------> Placement Name : " + placement;
}

engine::Json AllRulesOn() {
  return {{"GracePeriod", true}, {"GraceLevel", 2},       {"GraceSeconds", 180},
          {"LossRetryRule", true}, {"LossesPerInterstitial", 3}, {"QuietMoments", true},
          {"SpaceRewardedVideos", true}, {"RewardedCap", true}, {"RewardsPerHour", 5}};
}

class AdPacingTest : public testing_support::ControllerTest {
 protected:
  AdPacingTest() {
    wall.Set(1.8e9);
    wallClock = &wall;
    MakeWorld();
    lud["EnableAdvertisements"] = true;
    lud["EnableCrossPromo"] = false;
  }
  // A ready controller whose 20 s timer has run out, every placement a network one.
  Vantrel* Ready() {
    Vantrel* c = MakeController();
    EXPECT_TRUE(InitializeAndWait(*c));
    RunUntilLoaded(*c);
    RunFor(20);
    std::vector<AdPlacements> all;
    for (PlacementNames p : {PlacementNames::MainMenu, PlacementNames::LevelSelection, PlacementNames::PauseScreen,
                             PlacementNames::LevelComplete, PlacementNames::LevelFailed, PlacementNames::LoadingScreen})
      all.emplace_back(true, p, PlacementTypes::Network);
    LUDSettings::OverridePlacements(std::move(all));
    engine::Log::ClearCaptured();
    return c;
  }
  // The facade's and the controller's lines since the last call.
  Texts Said() {
    Texts out;
    for (const auto& l : engine::Log::Captured())
      if (l.text.rfind("Ludora: Show Advertisement", 0) == 0 || l.text.rfind("Ludora: Advertisement held", 0) == 0 ||
          l.text == kRefusal || l.text == "Brisko: Showing Interstitial.")
        out.push_back(l.text);
    engine::Log::ClearCaptured();
    return out;
  }
  // Closes what is on screen and lets the timer run out again.
  void CloseAndWait(bool wait) {
    if (TestNetwork::Showing() != FullScreen::None) {
      RunFor(3.1);
      TapClose();
      Frames(2);  // the closed event arrives in a later frame
    }
    if (wait) RunFor(21);
    engine::Log::ClearCaptured();
  }

 public:
  // The steps of the session table act through this.
  void CameBack(const char* from, const char* to) {
    world->activeSceneChanged.Invoke(engine::SceneInfo{from, 1}, engine::SceneInfo{to, 2});
  }

 protected:
  engine::ManualClock wall;
};

struct Step {
  const char* what;
  std::function<void(AdPacingTest&)> act;
  Texts rulesOff;
  Texts rulesOn;
  bool thenWait = true;  // let the timer run out before the next step
};

const std::vector<Step>& Session() {
  static const std::vector<Step> steps = {
      {"a new player's first loss",
       [](AdPacingTest&) {
         AdsManager::LevelFailedEvent(1);
         AdsManager::ShowAds(PlacementNames::LevelFailed);
       },
       {Shown("LevelFailed"), "Brisko: Showing Interstitial."},
       {Held("grace period", "LevelFailed")}},
      {"level 2 won ends the grace period",
       [](AdPacingTest&) {
         AdsManager::LevelCompletedEvent(2);
         AdsManager::ShowAds(PlacementNames::LevelComplete);
       },
       {Shown("LevelComplete"), "Brisko: Showing Interstitial."},
       {Shown("LevelComplete"), "Brisko: Showing Interstitial."},
       false},
      {"pause at once after it: the timer is closed",
       [](AdPacingTest&) { AdsManager::ShowAds(PlacementNames::PauseScreen); },
       {Shown("PauseScreen"), kRefusal},
       {Held("pause", "PauseScreen")}},
      {"pause with the timer open",
       [](AdPacingTest&) { AdsManager::ShowAds(PlacementNames::PauseScreen); },
       {Shown("PauseScreen"), "Brisko: Showing Interstitial."},
       {Held("pause", "PauseScreen")}},
      {"first loss of a run",
       [](AdPacingTest&) {
         AdsManager::LevelFailedEvent(3);
         AdsManager::ShowAds(PlacementNames::LevelFailed);
       },
       {Shown("LevelFailed"), "Brisko: Showing Interstitial."},
       {Held("loss before a retry", "LevelFailed")}},
      {"second loss in a row",
       [](AdPacingTest&) {
         AdsManager::LevelFailedEvent(3);
         AdsManager::ShowAds(PlacementNames::LevelFailed);
       },
       {Shown("LevelFailed"), "Brisko: Showing Interstitial."},
       {Held("loss before a retry", "LevelFailed")}},
      {"third loss in a row",
       [](AdPacingTest&) {
         AdsManager::LevelFailedEvent(3);
         AdsManager::ShowAds(PlacementNames::LevelFailed);
       },
       {Shown("LevelFailed"), "Brisko: Showing Interstitial."},
       {Shown("LevelFailed"), "Brisko: Showing Interstitial."}},
      {"a fourth loss: its retry goes through the loading screen",
       [](AdPacingTest& t) {
         AdsManager::LevelFailedEvent(3);
         t.CameBack("GamePlay", "LoadingScreen");
         AdsManager::ShowAds(PlacementNames::LoadingScreen);
       },
       {Shown("LoadingScreen"), "Brisko: Showing Interstitial."},
       {Held("loss before a retry", "LoadingScreen")}},
      {"the level it loads begins: the next loading screen is free",
       [](AdPacingTest& t) {
         t.CameBack("LoadingScreen", "GamePlay");
         t.CameBack("GamePlay", "LoadingScreen");
         AdsManager::ShowAds(PlacementNames::LoadingScreen);
       },
       {Shown("LoadingScreen"), "Brisko: Showing Interstitial."},
       {Shown("LoadingScreen"), "Brisko: Showing Interstitial."}},
      {"an alert is up",
       [](AdPacingTest&) {
         native::Alerts::Show({"Player Unlocked", "You have unlocked Ace.", "", nullptr, "Ok"});
         AdsManager::ShowAds(PlacementNames::LevelSelection);
         native::Alerts::Press(native::AlertButton::Cancel);
       },
       {Shown("LevelSelection"), "Brisko: Showing Interstitial."},
       {Held("alert up", "LevelSelection")}},
      {"Back from the level selection",
       [](AdPacingTest& t) {
         t.CameBack("LevelSelection", "MainMenu");
         AdsManager::ShowAds(PlacementNames::MainMenu);
       },
       {Shown("MainMenu"), "Brisko: Showing Interstitial."},
       {Held("back from a selection", "MainMenu")}},
      {"Back from the player selection of survival mode",
       [](AdPacingTest& t) {
         t.CameBack("PlayerSelection", "MainMenu");
         AdsManager::ShowAds(PlacementNames::MainMenu);
       },
       {Shown("MainMenu"), "Brisko: Showing Interstitial."},
       {Held("back from a selection", "MainMenu")}},
      {"forward to the level selection",
       [](AdPacingTest& t) {
         t.CameBack("MainMenu", "LevelSelection");
         AdsManager::ShowAds(PlacementNames::LevelSelection);
       },
       {Shown("LevelSelection"), "Brisko: Showing Interstitial."},
       {Shown("LevelSelection"), "Brisko: Showing Interstitial."}},
  };
  return steps;
}

class PacingSessionTest : public AdPacingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PacingSessionTest, EachMomentShowsOrHoldsBackAsTheRulesSay) {
  const bool on = GetParam();
  if (on) vt["Pacing"] = AllRulesOn();
  Ready();
  for (const Step& s : Session()) {
    s.act(*this);
    EXPECT_EQ(Said(), on ? s.rulesOn : s.rulesOff) << s.what;
    CloseAndWait(s.thenWait);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, PacingSessionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(AdPacingTest, TheGracePeriodEndsAfterThreeMinutesOfPlayKeptAcrossRuns) {
  vt["Pacing"] = AllRulesOn();
  Ready();
  // About 24 s of real time have passed while the controller started.
  EXPECT_TRUE(AdPacing::InGracePeriod());
  RunFor(100);
  AdPacing::Save();
  const double before = AdPacing::PlaySeconds();
  EXPECT_GT(before, 120);

  // A new run takes the play time from the preferences.
  MakeWorld();
  Ready();
  EXPECT_GE(AdPacing::PlaySeconds(), before);
  EXPECT_TRUE(AdPacing::InGracePeriod());
  RunFor(40);
  EXPECT_FALSE(AdPacing::InGracePeriod());
  EXPECT_EQ(engine::Preferences::GetInt(AdPacing::kGraceOverKey), 1);
  AdsManager::ShowAds(PlacementNames::LevelComplete);
  EXPECT_EQ(Said(), (Texts{Shown("LevelComplete"), "Brisko: Showing Interstitial."}));
}

TEST_F(AdPacingTest, RewardedVideosPayFivePerHourAndTellWhenTheNextMay) {
  vt["Pacing"] = AllRulesOn();
  Vantrel* c = Ready();
  int paid = 0;
  Vantrel::OnRewardedVideoCompleted().Add(engine::HandlerKey::Named(this, "count"), [&paid] { ++paid; });
  auto watch = [&] {
    c->ShowRewardedVideo();
    if (TestNetwork::Showing() != FullScreen::RewardedVideo) return false;
    RunFor(5.1);
    wall.Advance(60);
    TapClose();
    RunFor(0.6);  // the next video loads
    return true;
  };
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(watch()) << i;
  EXPECT_EQ(paid, 5);
  // A closing rewarded video closes the advertisement timer like an interstitial.
  EXPECT_FALSE(Vantrel::CanShowAd());

  EXPECT_FALSE(watch());
  EXPECT_EQ(paid, 5);
  // The first payout leaves the hour 3600 s after it; five minutes of the calendar passed.
  EXPECT_NEAR(AdPacing::NextRewardIn(), 3600 - 300, 1);
  EXPECT_TRUE(Logged("Brisko: Rewarded videos paused: the next in 3300 seconds."));

  wall.Advance(3300);
  EXPECT_TRUE(watch());
  EXPECT_EQ(paid, 6);
}

TEST_F(AdPacingTest, ADamagedPayoutListCountsOnlyItsReadableTimes) {
  vt["Pacing"] = AllRulesOn();
  Ready();
  const std::string now = std::to_string(static_cast<long long>(wall.Now()));
  // Four readable payouts (one dated in the future counts as now), three unreadable ones.
  engine::Preferences::SetString(AdPacing::kRewardsKey, now + ",x," + now + ",,-5," + now + "," + std::to_string(wall.Now() + 9e6));
  EXPECT_TRUE(AdPacing::MayReward());
  AdPacing::RewardPaid();
  EXPECT_FALSE(AdPacing::MayReward());
}

class ShippedAssetTest : public testing_support::WorldTest {};

TEST_F(ShippedAssetTest, SpacesFullScreenAdvertisementsBy90SecondsWithEveryRuleOn) {
  VTSettings& s = VTSettings::Instance();
  EXPECT_TRUE(s.EnableTimer);
  EXPECT_FLOAT_EQ(s.TimerValue, 90);
  const auto& p = s.Pacing;
  EXPECT_TRUE(p.GracePeriod && p.LossRetryRule && p.QuietMoments && p.SpaceRewardedVideos && p.RewardedCap);
  EXPECT_EQ(p.GraceLevel, 2);
  EXPECT_FLOAT_EQ(p.GraceSeconds, 180);
  EXPECT_EQ(p.LossesPerInterstitial, 3);
  EXPECT_EQ(p.RewardsPerHour, 5);
}

// A new asset, and a server reply without pacing, keep every rule off.
TEST_F(ShippedAssetTest, ANewAssetHasEveryRuleOffAndAReplyWithoutPacingKeepsTheAssets) {
  VTSettings fresh;
  const auto& p = fresh.Pacing;
  EXPECT_FALSE(p.GracePeriod || p.LossRetryRule || p.QuietMoments || p.SpaceRewardedVideos || p.RewardedCap);
  TolvarInteractive::Vantrel::BannerData google;
  google.Platform = "Google";
  VTSettings::Instance().Pacing.RewardsPerHour = 7;
  VTSettings::SetMediationDataFromServer({google}, {});
  EXPECT_EQ(VTSettings::GetPacing().RewardsPerHour, 7);
  google.Pacing = TolvarInteractive::Vantrel::AdPacingSettings{};
  VTSettings::SetMediationDataFromServer({google}, {});
  EXPECT_EQ(VTSettings::GetPacing().RewardsPerHour, 5);
  EXPECT_FALSE(VTSettings::GetPacing().RewardedCap);
}

}  // namespace

namespace {

// The scenes' own components ask for their placement while the scene is being built, before
// the change of scene is announced: Back from the player selection builds the level
// selection, whose interstitial must still be held back.
TEST_F(AdPacingTest, BackFromThePlayerSelectionIsQuietWhenTheSceneAsksWhileItIsBuilt) {
  vt["Pacing"] = AllRulesOn();
  Ready();
  AdsManager::LevelCompletedEvent(2);
  world->LoadScene("PlayerSelection");
  Frames(3);
  RunFor(21);
  engine::Log::ClearCaptured();
  world->LoadScene("LevelSelection");
  Frames(3);
  const Texts said = Said();
  EXPECT_NE(std::find(said.begin(), said.end(), Held("back from a selection", "LevelSelection")), said.end())
      << testing::PrintToString(said);
  EXPECT_EQ(std::find(said.begin(), said.end(), std::string("Brisko: Showing Interstitial.")), said.end());
}

}  // namespace
