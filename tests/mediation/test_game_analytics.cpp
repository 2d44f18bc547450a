// The analytics bridge: what each game event becomes in the analytics kit, and its log lines.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsHost.h"
#include "analytics/Settings.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "engine/WorldFixture.h"
#include "mediation/VTSettings.h"
#include "mediation/VT_GameAnalytics.h"

// Inside the file's own namespace: these names come first, whatever other files bring in.
namespace {

using analytics::AdAction;
using analytics::AdType;
using analytics::Analytics;
using analytics::ProgressionStatus;
using TolvarInteractive::Shared::AdTypes;
using TolvarInteractive::Shared::Platforms;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Vantrel::VT_GameAnalytics;
using TolvarInteractive::Vantrel::VTSettings;


// Shared by the plain tests and the parameterised suite below. Tests call the bridge and then read
// the result back from the kit's recorded events and from the Info log.
class GameAnalyticsTest : public testing_support::WorldTest {
 protected:
  // The bridge on the controller's object, started with keys in both of the kit's slots.
  void StartBridge(Platforms platform = Platforms::Google) {
    SharedUtils::EnableLogs() = true;
    SharedUtils::Platform() = platform;
    // The platform has to be set before InitializeAnalytics, because it decides which key slot the
    // kit reads.
    VTSettings::SetPlatform(platform);
    // Filling both slots, g0 and s0 then g1 and s1, lets the kit start whichever slot the platform
    // selects.
    for (int slot : {0, 1}) {
      analytics::Settings::Load().UpdateGameKey(slot, "g" + std::to_string(slot));
      analytics::Settings::Load().UpdateSecretKey(slot, "s" + std::to_string(slot));
    }
    host = world->CreateObject("Vantrel");
    bridge = host->AddComponent<VT_GameAnalytics>();
    bridge->InitializeAnalytics();
  }
  // The events after the kit's session line.
  const analytics::Event& Last() const { return Analytics::Recorded().back(); }
  size_t Count() const { return Analytics::Recorded().size(); }
  // Last and LastLine take the back of a list and must not be called while it is empty.
  // StartBridge provides the first entry for both.
  std::string LastLine() const { return Lines(engine::LogLevel::Info).back(); }

  engine::GameObject* host = nullptr;
  VT_GameAnalytics* bridge = nullptr;
};

TEST_F(GameAnalyticsTest, StartingMakesTheHostObjectAndStartsTheKit) {
  StartBridge();
  EXPECT_TRUE(engine::Log::Contains("Brisko: Setting up Analytics !"));
  ASSERT_EQ(host->childCount(), 1);
  EXPECT_NE(host->child(0)->GetComponent<analytics::AnalyticsHost>(), nullptr);
  EXPECT_TRUE(Analytics::IsInitialized());
  // Starting already records one event, so later tests compare with a count taken just before the
  // call instead of a fixed number.
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Last().kind, analytics::Event::Kind::SessionStart);
  EXPECT_TRUE(Errors().empty());
}

// On the second store the kit reads its second slot: empty keys there keep it stopped.
TEST_F(GameAnalyticsTest, TheAppleBuildReadsTheSecondSlot) {
  // StartBridge is not used here because it would fill the second slot too, and the kit would then
  // start.
  analytics::Settings::Load().UpdateGameKey(0, "g0");
  analytics::Settings::Load().UpdateSecretKey(0, "s0");
  VTSettings::SetPlatform(Platforms::Apple);
  world->CreateObject("Vantrel")->AddComponent<VT_GameAnalytics>()->InitializeAnalytics();
  EXPECT_FALSE(Analytics::IsInitialized());
}

TEST_F(GameAnalyticsTest, SceneAndLevelEventsAreProgressionEvents) {
  StartBridge();
  struct Case {
    // A plain function pointer is enough: the lambdas in the table capture nothing and are handed
    // the bridge as an argument.
    void (*call)(VT_GameAnalytics&);
    ProgressionStatus status;
    std::vector<std::string> texts;
    const char* line;
  };
  // The number of progression texts follows the overload: a scene alone gives one text, while a
  // scene with level 3 gives two, the level turned into "3".
  const Case cases[] = {
      {[](VT_GameAnalytics& b) { b.SceneLoadEvent("MainMenu"); }, ProgressionStatus::Start, {"MainMenu"},
       "Brisko: Analytics: Scene Started -> Scene Name : MainMenu"},
      {[](VT_GameAnalytics& b) { b.SceneLoadEvent("GamePlay", 3); }, ProgressionStatus::Start, {"GamePlay", "3"},
       "Brisko: Analytics: Scene Started -> Scene Name : GamePlay | Level : 3"},
      {[](VT_GameAnalytics& b) { b.LevelStartEvent("4"); }, ProgressionStatus::Start, {"4"},
       "Brisko: Analytics: Level Start -> Level : 4"},
      {[](VT_GameAnalytics& b) { b.LevelWinEvent("4"); }, ProgressionStatus::Complete, {"4"},
       "Brisko: Analytics: Level Win -> Level : 4"},
      {[](VT_GameAnalytics& b) { b.LevelFailedEvent("5"); }, ProgressionStatus::Fail, {"5"},
       "Brisko: Analytics: Level Fail -> Level : 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The cases share one bridge and its events pile up, so each case must add exactly one to the
    // count it found.
    const size_t before = Count();
    c.call(*bridge);
    ASSERT_EQ(Count(), before + 1);
    EXPECT_EQ(Last().kind, analytics::Event::Kind::Progression);
    EXPECT_EQ(Last().status, c.status);
    EXPECT_EQ(Last().progression, c.texts);
    EXPECT_EQ(LastLine(), c.line);
  }
}

struct AdCase {
  AdTypes type;
  std::optional<AdType> category;  // nothing: no advertisement event
};
// GoogleTest finds this by argument lookup and prints the type's name in failure messages instead
// of raw bytes.
void PrintTo(const AdCase& c, std::ostream* os) { *os << engine::ToName(c.type); }

class CrossPromoAnalyticsTest : public GameAnalyticsTest, public testing::WithParamInterface<AdCase> {};

TEST_P(CrossPromoAnalyticsTest, ShownAndClickedCarryTheCategorySdkNameAndApplication) {
  // Amazon differs from StartBridge's default, so the platform at the end of the log line must
  // come from the setting.
  StartBridge(Platforms::Amazon);
  const AdCase& c = GetParam();
  const std::string member(engine::ToName(c.type));
  std::string lower = member;
  // The cast to unsigned char is needed because tolower is undefined for negative values.
  // INTERSTITIALVIDEO, for example, leads to the SDK name "tolvaradinterstitialvideo".
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (AdAction action : {AdAction::Show, AdAction::Clicked}) {
    const size_t before = Count();
    const bool shown = action == AdAction::Show;
    if (shown)
      bridge->CrossPromoAdDisplayed(c.type, "Sky Racer");
    else
      bridge->CrossPromoAdClicked(c.type, "Sky Racer");
    // Checked before the category, because the line is logged even for a type that records no
    // event.
    EXPECT_EQ(LastLine(), "Brisko: Analytics: TolvarAds [" + member + "] : " + (shown ? "Displayed" : "Clicked") +
                              " -> Application Name : Sky Racer Platform: Amazon");
    if (!c.category) {
      // REWARDED takes this branch: its line is logged but the event count does not move.
      EXPECT_EQ(Count(), before);
      continue;
    }
    ASSERT_EQ(Count(), before + 1);
    EXPECT_EQ(Last().kind, analytics::Event::Kind::Ad);
    EXPECT_EQ(Last().action, action);
    EXPECT_EQ(Last().adType, *c.category);
    EXPECT_EQ(Last().sdkName, "tolvarad" + lower);
    EXPECT_EQ(Last().placement, "Sky Racer");
  }
}

// Eight ad types fold into four kit categories or none. ICON shares Banner with BANNER, and the
// two native types both count as OfferWall, so the SDK name is what still tells them apart in the
// events.
INSTANTIATE_TEST_SUITE_P(AdTypes, CrossPromoAnalyticsTest,
                         testing::Values(AdCase{AdTypes::ICON, AdType::Banner}, AdCase{AdTypes::BANNER, AdType::Banner},
                                         AdCase{AdTypes::INTERSTITIAL, AdType::Interstitial},
                                         AdCase{AdTypes::INTERSTITIALVIDEO, AdType::Interstitial},
                                         AdCase{AdTypes::NATIVE, AdType::OfferWall},
                                         AdCase{AdTypes::NATIVEVIDEO, AdType::OfferWall},
                                         AdCase{AdTypes::VIDEO, AdType::Video},
                                         AdCase{AdTypes::REWARDED, std::nullopt}),
                         [](const testing::TestParamInfo<AdCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made only of letters, digits and underscores.
                           return std::string(engine::ToName(info.param.type));
                         });

}  // namespace
