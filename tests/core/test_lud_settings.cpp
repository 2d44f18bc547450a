/*
 * Checks how the settings singleton loads from its JSON resource, answers lookups by platform and
 * placement, and passes its values on to SharedUtils and the mediation settings. Missing or
 * unreadable input falls back to defaults, field by field where the JSON itself is valid. The
 * singleton loads on first use and is then kept, so a test has to write its resource before the
 * first call that touches it. The signature and editor tests work on a settings object of their
 * own instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "core/FoundationEvents.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "mediation/VTSettings.h"

using engine::LogLevel;
using namespace TolvarInteractive::Shared;
using TolvarInteractive::Ludora::Settings::AdPlacements;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Ludora::Settings::ProjectInfo;
using TolvarInteractive::Vantrel::VTSettings;

namespace {

// 40 characters long, inside the 35 to 55 that ValidateSignature accepts.
const std::string kSettingsSignature = "0123456789abcdef0123456789abcdef01234567";

// Settings from a resource folder of the test's own (or none at all).
class LUDSettingsTest : public testing_support::WorldTest {
 protected:
  // Points the resource lookup at a folder where no settings have been written yet, so a test that
  // writes nothing gets the missing-resource case.
  LUDSettingsTest() { engine::Application::SetAssetRoots({root()}); }
  std::string root() { return data.path() + "/assets"; }
  void WriteResource(const std::string& text) {
    // The assertion leaves only this helper: a failed write marks the test as failed, but the test
    // body goes on.
    ASSERT_TRUE(engine::Files::WriteAtomic(root() + "/Resources/TolvarInteractive/Ludora/LUDSettings.json", text));
  }
  void WriteResource(const engine::Json& j) { WriteResource(j.dump()); }
  bool AnyLogContains(const std::string& part) {
    for (auto& l : engine::Log::Captured())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

// Shared by the missing and the malformed resource, which must end in the same state. Note that
// the two campaign fields have different defaults, and that the project records are absent rather
// than blank.
void ExpectDefaults(const LUDSettings& s) {
  EXPECT_EQ(s.UserSignature, "");
  EXPECT_EQ(s.ProjectID, 0);
  EXPECT_EQ(s.Platform, Platforms::Google);
  EXPECT_EQ(s.ProjectOrientation, Orientation::Landscape);
  EXPECT_FALSE(s.ProjectData_Google || s.ProjectData_Apple || s.ProjectData_Amazon || s.ProjectData_UDP);
  EXPECT_FALSE(s.EnableAdvertisements || s.EnableTestAds || s.EnableCrossPromo || s.EnableLogs);
  EXPECT_EQ(s.CampaignType, CampaignType::LocalCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::UniversalCampaign);
  for (const std::string* link : {&s.RateUs_Google, &s.RateUs_Amazon, &s.RateUs_Apple, &s.MoreGames_Google,
                                  &s.MoreGames_Amazon, &s.MoreGames_Apple, &s.SocialMedia_Facebook,
                                  &s.SocialMedia_Instagram, &s.SocialMedia_Youtube})
    EXPECT_EQ(*link, "Not Fetched");
  EXPECT_TRUE(s.InterstitialAds.empty() && s.InterstitialVideoAds.empty() && s.VideoAds.empty());
  EXPECT_FALSE(s.EnableGameStore);
  EXPECT_TRUE(s.FadeTransition);
  EXPECT_FLOAT_EQ(s.FadeSpeed, 1.5f);
  EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
  EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.01f);
  EXPECT_TRUE(s.LockLevels);
  EXPECT_EQ(s.PlayableLevels, 10);
  EXPECT_TRUE(s.LockPlayers);
  EXPECT_EQ(s.TotalPlayers, 3);
  EXPECT_TRUE(s.AdPlacement.empty());
  EXPECT_EQ(s.ProjectStage, Stage::TESTING);
}

TEST_F(LUDSettingsTest, MissingResourceGivesTheDefaults) {
  ExpectDefaults(LUDSettings::Instance());
  EXPECT_TRUE(AnyLogContains("LUDSettings: resource 'TolvarInteractive/Ludora/LUDSettings' not found"));
  EXPECT_EQ(&LUDSettings::Instance(), LUDSettings::instance().get());  // loaded once, then kept
}

TEST_F(LUDSettingsTest, MalformedResourceGivesTheDefaultsWithoutQuotingIt) {
  // The text ends after a comma with no closing brace. The members before it are well formed, yet
  // none is taken: ProjectID stays 0, not 12.
  WriteResource(R"({"UserSignature": ")" + kSettingsSignature + R"(", "ProjectID": 12,)");
  ExpectDefaults(LUDSettings::Instance());
  EXPECT_TRUE(AnyLogContains("is not valid JSON"));
  EXPECT_FALSE(AnyLogContains(kSettingsSignature));
}

// In valid JSON a bad field costs only itself: PlayableLevels and PauseTimeScale are still read
// next to the two refused ones.
TEST_F(LUDSettingsTest, WrongTypedFieldsKeepTheirDefaultsAndAreReported) {
  WriteResource(engine::Json{{"UserSignature", kSettingsSignature}, {"ProjectID", "twelve"}, {"PlayableLevels", 5},
                             {"Platform", "Nokia"}, {"PauseTimeScale", 0.2}});
  const LUDSettings& s = LUDSettings::Instance();
  EXPECT_EQ(s.ProjectID, 0);
  EXPECT_EQ(s.Platform, Platforms::Google);
  EXPECT_EQ(s.PlayableLevels, 5);
  EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.2f);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "LUDSettings: ProjectID: expected an integer"));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "LUDSettings: Platform: unknown value 'Nokia'"));
}

TEST_F(LUDSettingsTest, ShippedAssetIsComplete) {
  // Replaces the constructor's empty folder with the regular roots, so that the real asset is
  // loaded. This has to come before the first Instance() call.
  engine::Application::SetAssetRoots(engine::Application::DefaultAssetRoots());
  engine::Log::ClearCaptured();
  const LUDSettings& s = LUDSettings::Instance();
  EXPECT_TRUE(engine::Log::Captured().empty());  // nothing missing, nothing unreadable
  // These bounds, 35 and 55, are the same ones ValidateSignature applies.
  EXPECT_GE(s.UserSignature.size(), 35u);
  EXPECT_LE(s.UserSignature.size(), 55u);
  ASSERT_TRUE(s.ProjectData_Google);
  EXPECT_EQ(s.ProjectData_Google->ProjectName, "Trampoline Trooper");
  EXPECT_EQ(s.AdPlacement.size(), 7u);
  // Seven entries and all seven names from 0 to 6 found means that each name occurs exactly once.
  for (int p = 0; p <= 6; ++p) EXPECT_TRUE(LUDSettings::GetPlacementByName(static_cast<PlacementNames>(p))) << p;
}

// The foundation tells the mediation layer through its event, after SharedUtils holds the
// identity; the mediation settings stay subscribed across process resets.
TEST_F(LUDSettingsTest, TheMediationSettingsFollowThroughTheFoundationsEvent) {
  // Two fresh worlds in a row; the mediation settings must still be subscribed afterwards.
  MakeWorld();
  MakeWorld();
  engine::Application::SetAssetRoots({root()});
  WriteResource(engine::Json{{"Platform", "Apple"},
                             {"ProjectID", 12},
                             {"EnableLogs", true},
                             {"ProjectData_Apple", {{"Brand", "Quarrin"}}}});
  std::vector<MediationSettingsValues> seen;
  int32_t projectIdSeen = 0;
  const auto key = engine::HandlerKey::Named(this, "seen");
  // Reads the project ID at the moment the event is raised. Seeing 12 there proves that
  // SharedUtils was filled first; with the steps swapped a listener would get the previous
  // identity.
  FoundationEvents::MediationSettingsChanged().Add(key, [&](const MediationSettingsValues& v) {
    seen.push_back(v);
    projectIdSeen = SharedUtils::ProjectID();
  });
  LUDSettings::OverrideSharedData();
  // Taken out before the assertions: the handler refers to local variables, and a failing ASSERT
  // leaves the function at once.
  FoundationEvents::MediationSettingsChanged().Remove(key);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].platform, Platforms::Apple);
  EXPECT_TRUE(seen[0].enableLogs);
  EXPECT_EQ(seen[0].brand, Brands::Quarrin);
  EXPECT_EQ(projectIdSeen, 12);
  EXPECT_EQ(VTSettings::GetPlatform(), Platforms::Apple);
  EXPECT_TRUE(VTSettings::GetLogs());
  EXPECT_EQ(VTSettings::GetBrand(), Brands::Quarrin);
}

TEST_F(LUDSettingsTest, UdpPlatformSpecialCases) {
  WriteResource(engine::Json{{"Platform", "UDP"},
                             {"UserSignature", kSettingsSignature},
                             {"ProjectID", 77},
                             {"EnableLogs", true},
                             {"EnableTestAds", true},
                             {"ProjectOrientation", "Portrait"},
                             {"ProjectData_UDP", {{"Brand", "Domvel"}, {"Category", "Puzzle"}}}});
  // None of the link fields is for UDP, so rating gives a fixed text and more games gives no
  // value.
  EXPECT_EQ(LUDSettings::GetRateUsURL(), "UPD RateUs");
  EXPECT_FALSE(LUDSettings::GetMoreGamesURL());
  LUDSettings::OverrideSharedData();
  // The shared record is told Google in place of UDP, while the mediation settings below receive
  // UDP itself. Brand, category and the rest still come from ProjectData_UDP.
  EXPECT_EQ(SharedUtils::Platform(), Platforms::Google);
  EXPECT_EQ(VTSettings::GetPlatform(), Platforms::UDP);
  EXPECT_TRUE(VTSettings::GetLogs());
  EXPECT_EQ(VTSettings::GetBrand(), Brands::Domvel);
  EXPECT_EQ(SharedUtils::ProjectID(), 77);
  EXPECT_EQ(SharedUtils::Signature(), kSettingsSignature);
  EXPECT_TRUE(SharedUtils::EnableLogs());
  EXPECT_TRUE(SharedUtils::TestAds());
  EXPECT_EQ(SharedUtils::Brand(), Brands::Domvel);
  EXPECT_EQ(SharedUtils::Category(), ProjectCategory::Puzzle);
  EXPECT_EQ(SharedUtils::GameOrientation(), Orientation::Portrait);
}

TEST_F(LUDSettingsTest, LinksFollowThePlatform) {
  WriteResource(engine::Json{{"RateUs_Google", "g-rate"}, {"RateUs_Apple", "a-rate"}, {"RateUs_Amazon", "z-rate"},
                             {"MoreGames_Google", "g-more"}, {"MoreGames_Apple", "a-more"},
                             {"MoreGames_Amazon", "z-more"}});
  const std::pair<Platforms, std::pair<const char*, const char*>> cases[] = {
      {Platforms::Google, {"g-rate", "g-more"}},
      {Platforms::Apple, {"a-rate", "a-more"}},
      {Platforms::Amazon, {"z-rate", "z-more"}}};
  for (auto& [platform, links] : cases) {
    // Changed on the loaded singleton, which shows that the links are chosen at each call and not
    // once at load time.
    LUDSettings::Instance().Platform = platform;
    EXPECT_EQ(LUDSettings::GetRateUsURL(), links.first);
    // A missing link becomes an empty text and so a plain mismatch, instead of an access to an
    // empty optional.
    EXPECT_EQ(LUDSettings::GetMoreGamesURL().value_or(""), links.second);
  }
}

TEST_F(LUDSettingsTest, MissingProjectRecordLeavesBrandAndCategoryAtDefaults) {
  WriteResource(engine::Json{{"Platform", "Apple"}, {"ProjectData_Google", {{"Brand", "Liskar"}}}});
  // The platform is Apple and only Google has a record; that record is not used as a substitute.
  EXPECT_FALSE(LUDSettings::GetProjectInfo());
  EXPECT_EQ(LUDSettings::GetBrand(), Brands::Strevon);
  LUDSettings::OverrideSharedData();
  EXPECT_EQ(SharedUtils::Brand(), Brands::Strevon);
  EXPECT_EQ(SharedUtils::Platform(), Platforms::Apple);
  // The explicit lookup goes by its argument and ignores the current platform.
  EXPECT_EQ(LUDSettings::GetProjectInfoExplicit(Platforms::Google)->Brand, Brands::Liskar);
  // A value outside the known platforms gives a blank record, unlike a known platform without a
  // record, which gives no value.
  auto outside = LUDSettings::GetProjectInfoExplicit(static_cast<Platforms>(9));
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->ProjectName, "");
}

TEST_F(LUDSettingsTest, PlacementLookupTakesTheFirstOfItsName) {
  EXPECT_FALSE(LUDSettings::GetPlacementByName(PlacementNames::LevelFailed));
  // The two LevelFailed entries differ in Use and in type, so the result tells which one was
  // found. The first is returned although its Use is false: the lookup does not filter by it.
  LUDSettings::OverridePlacements({AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network),
                                   AdPlacements(false, PlacementNames::LevelFailed, PlacementTypes::Both),
                                   AdPlacements(true, PlacementNames::LevelFailed, PlacementTypes::CrossPromo)});
  auto p = LUDSettings::GetPlacementByName(PlacementNames::LevelFailed);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Use);
  EXPECT_EQ(p->PlacementType, PlacementTypes::Both);
  EXPECT_FALSE(LUDSettings::GetPlacementByName(PlacementNames::PauseScreen));
}

TEST_F(LUDSettingsTest, OverridesChangeTheValuesInMemoryOnly) {
  WriteResource(engine::Json{{"ProjectID", 5}});
  LUDSettings::OverrideProjectSettings(true, true, true, true, CampaignType::BrandCampaign,
                                       CampaignType::CategoryCampaign);
  LUDSettings::SetTotalPlayers(6);
  const LUDSettings& s = LUDSettings::Instance();
  EXPECT_TRUE(s.EnableTestAds && s.EnableAdvertisements && s.EnableCrossPromo && s.EnableLogs);
  EXPECT_TRUE(LUDSettings::IsAdvertisementsEnabled() && LUDSettings::IsCrossPromoEnabled());
  EXPECT_EQ(s.CampaignType, CampaignType::BrandCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::CategoryCampaign);
  EXPECT_EQ(LUDSettings::GetTotalPlayers(), 6);
  // The file still holds exactly the text that was written, so neither the overrides nor the new
  // player count reached the disk.
  EXPECT_EQ(engine::Files::ReadAll(root() + "/Resources/TolvarInteractive/Ludora/LUDSettings.json").value(),
            engine::Json({{"ProjectID", 5}}).dump());
}

TEST_F(LUDSettingsTest, ResetAdvertisementsDataDropsTheLocalMaterial) {
  // One-element lists are spelled out as arrays because a single text in braces may be taken as
  // the text itself.
  WriteResource(engine::Json{{"Icon", "Pics/Icon"}, {"InterstitialAds", {"a", "b"}}, {"VideoAds", engine::Json::array({"v"})},
                             {"InterstitialVideoAds", engine::Json::array({"iv"})}});
  LUDSettings::ResetAdvertisementsData();
  const LUDSettings& s = LUDSettings::Instance();
  EXPECT_EQ(s.Icon, "");
  EXPECT_TRUE(s.InterstitialAds.empty() && s.VideoAds.empty() && s.InterstitialVideoAds.empty());
}

// The logo's name follows the brand of the current platform's record, here Google by default. The
// first lookup finds nothing and the second does, so a miss is not remembered.
TEST_F(LUDSettingsTest, BrandLogoOnlyWhenThePictureIsShipped) {
  WriteResource(engine::Json{{"ProjectData_Google", {{"Brand", "Quarrin"}}}});
  EXPECT_FALSE(LUDSettings::GetBrandLogo());
  // The content is no real picture; the presence of the file decides. The returned path leaves out
  // the folder root and the extension.
  ASSERT_TRUE(engine::Files::WriteAtomic(root() + "/Resources/TolvarInteractive/BrandLogo/Quarrin.png", "png"));
  EXPECT_EQ(LUDSettings::GetBrandLogo().value_or(""), "TolvarInteractive/BrandLogo/Quarrin");
}

// The argument matters only by being empty or not. The length that is checked is that of the
// object's own UserSignature.
TEST_F(LUDSettingsTest, ValidateSignatureLooksAtTheAssetsOwnSignature) {
  LUDSettings asset;
  std::string error;
  EXPECT_FALSE(asset.ValidateSignature("", error));
  EXPECT_EQ(error, "Please provide your user signature !");
  // The argument has an acceptable length of 40, but the object's own signature is still empty, so
  // the check fails.
  EXPECT_FALSE(asset.ValidateSignature(std::string(40, 'a'), error));
  EXPECT_EQ(error, "Please provide a valid user signature !");
  // One below and one above the accepted range.
  for (size_t length : {34u, 56u}) {
    asset.UserSignature = std::string(length, 'x');
    // Emptied so that the message from the previous round cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(asset.ValidateSignature("anything", error)) << length;
    EXPECT_EQ(error, "Please provide a valid user signature !");
  }
  // Both ends of the range are accepted, even with an argument of one character.
  for (size_t length : {35u, 55u}) {
    asset.UserSignature = std::string(length, 'x');
    EXPECT_TRUE(asset.ValidateSignature("x", error)) << length;
  }
}

TEST_F(LUDSettingsTest, EditorOperationsOnTheProjectRecords) {
  LUDSettings asset;
  asset.AppleID = "123";
  // Leaves a blank record for each of the four platforms, where a new object has none, and clears
  // the other fields such as AppleID.
  asset.ResetAllSettings();
  EXPECT_TRUE(asset.ProjectData_Google && asset.ProjectData_Apple && asset.ProjectData_Amazon && asset.ProjectData_UDP);
  EXPECT_EQ(asset.AppleID, "");

  ProjectInfo google("Trooper", Brands::Liskar, ProjectCategory::Arcade, "com.example.trooper");
  google.Version = "2.0";
  google.BuildCode = 9;
  asset.ProjectData_Google = google;
  // The copy goes into the record of the platform selected here and into no other.
  asset.Platform = Platforms::Amazon;
  asset.CopyGoogleSettingstoOthers();
  ASSERT_TRUE(asset.ProjectData_Amazon);
  EXPECT_EQ(asset.ProjectData_Amazon->ProjectName, "Trooper");
  EXPECT_EQ(asset.ProjectData_Amazon->Brand, Brands::Liskar);
  EXPECT_EQ(asset.ProjectData_Amazon->BundleIdentifier, "com.example.trooper");
  // Version and build code belong to each platform: the source has "2.0" and 9, and the copy keeps
  // its blank values.
  EXPECT_EQ(asset.ProjectData_Amazon->Version, "");
  EXPECT_EQ(asset.ProjectData_Amazon->BuildCode, 0);
  EXPECT_EQ(asset.ProjectData_Apple->ProjectName, "");  // other platforms untouched
}

}  // namespace
