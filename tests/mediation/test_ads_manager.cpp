/*
 * Drives the static ads facade in a world where no controller has been created, so a request can
 * be judged only by the captured log and the return value of ShowAds. The fixture switches logging
 * on and reduces the captured entries to their texts. These are compared as whole lists, so an
 * extra line fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "engine/WorldFixture.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "mediation/AdsManager.h"

using engine::LogLevel;
using namespace TolvarInteractive::Shared;
using TolvarInteractive::Ludora::Settings::AdPlacements;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Vantrel::AdsManager;

namespace {

using TextList = std::vector<std::string>;

class AdsManagerTest : public testing_support::WorldTest {
 protected:
  AdsManagerTest() { SharedUtils::EnableLogs() = true; }
  std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (auto& l : engine::Log::Captured()) out.push_back(l.text);
    return out;
  }
};


TEST_F(AdsManagerTest, WithoutAControllerEveryRequestOnlyWarns) {
  AdsManager::ShowBanner(PlacementNames::MainMenu);
  AdsManager::HideBanner();
  AdsManager::SceneLoadEvent("GamePlay");
  AdsManager::LevelCompletedEvent(1);
  AdsManager::LevelFailedEvent(1);
  // Parentheses pick the count constructor: five copies of the line, one for each of the five
  // requests above.
  EXPECT_EQ(Logged(), TextList(5, "Ludora: Vantrel Instance Not Available !"));
}

TEST_F(AdsManagerTest, WarningsFollowTheLogSwitch) {
  SharedUtils::EnableLogs() = false;
  AdsManager::HideBanner();
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(AdsManagerTest, ShowAdsLooksThePlacementUp) {
  LUDSettings::Instance().EnableAdvertisements = true;
  LUDSettings::Instance().EnableCrossPromo = false;
  LUDSettings::OverridePlacements({AdPlacements(true, PlacementNames::LevelComplete, PlacementTypes::Both),
                                   AdPlacements(false, PlacementNames::PauseScreen, PlacementTypes::Network)});
  engine::Log::ClearCaptured();
  // False means the placement is not in the list at all; one that is listed but switched off still
  // returns true, as the next call shows.
  EXPECT_FALSE(AdsManager::ShowAds(PlacementNames::LevelFailed));
  EXPECT_TRUE(AdsManager::ShowAds(PlacementNames::PauseScreen));
  EXPECT_TRUE(AdsManager::ShowAds(PlacementNames::LevelComplete));  // cross-promotion off: the network path
  EXPECT_EQ(Logged(), (TextList{"Ludora: Placement not defined for LevelFailed in LUDSettings !",
                            "Ludora: Ads are turned off for this Placement !",
                            "Ludora: Vantrel Instance Not Available !"}));
  // The project switch wins over the placement: LevelComplete is still enabled in the list.
  LUDSettings::Instance().EnableAdvertisements = false;
  engine::Log::ClearCaptured();
  EXPECT_TRUE(AdsManager::ShowAds(PlacementNames::LevelComplete));
  EXPECT_EQ(Logged(), TextList{"Ludora: Ads are turned off for this Project !"});
}

}  // namespace
