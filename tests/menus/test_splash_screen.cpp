/*
 * Opens the shipped splash scene on a save prepared by the test and checks what its start leaves
 * behind: one unlock record per character, the frame rate, the volumes and the splash sound. It
 * then follows the timed change to the main menu. A test sets up the save first and calls Open
 * afterwards, because the scene's start reads the save and writes it back. The records are checked
 * both in the shared SaveData instance and in the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuSaveFixture.h"
#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "engine/Time.h"
#include "menus/LUD_SplashScreen.h"
#include "menus/PlayerRecords.h"

using namespace menus_test;
using TolvarInteractive::Ludora::CompletePlayerRecords;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Scenes;

namespace {

// The shipped splash scene (with its audio controller); the main menu it leads to is a
// stand-in.
class SplashTest : public MenuWorldTest {
 protected:
  // The small scene holds one marker object, which the wait test looks up to prove that the menu
  // was really loaded.
  SplashTest() { WriteScene("MainMenu", R"({"objects": [{"name": "MenuMarker"}]})"); }
  LUD_SplashScreen* Open() {
    world->LoadScene("SplashScreen");
    Frame();
    // The list is emptied after the opening load, so whatever a test finds in it comes from the
    // splash screen itself.
    scenes.clear();
    return world->FindObjectOfType<LUD_SplashScreen>();
  }
};

struct SplashRecordsCase {
  const char* name;
  std::vector<bool> before;
  std::vector<bool> after;
};
void PrintTo(const SplashRecordsCase& c, std::ostream* os) { *os << c.name; }

class SplashRecordsTest : public SplashTest, public testing::WithParamInterface<SplashRecordsCase> {};

TEST_P(SplashRecordsTest, OneRecordPerCharacterIsSaved) {
  const SplashRecordsCase& c = GetParam();
  // The character count has to be set before Open, since the records are filled up to it during
  // the scene's start. With 4 characters, {true, true} gains two locked records, while six records
  // stay six: none are cut off.
  LUDSettings::Instance().TotalPlayers = 4;
  WriteSave([&](SaveData& s) {
    s.Coins = 321;
    for (bool unlocked : c.before) s.PlayersData.emplace_back(unlocked);
  });
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Unlocks(SaveData::Instance()->PlayersData), c.after);
  // Written in every case, and still a file the next start accepts.
  engine::Json file = SavedFile();
  std::vector<bool> saved;
  for (const auto& r : file["PlayersData"]) saved.push_back(r["isUnlocked"]);
  EXPECT_EQ(saved, c.after);
  EXPECT_EQ(file["Coins"], 321);
  // The digest in the file must match one worked out afresh from the current record, or the next
  // load would reset the progress.
  EXPECT_EQ(file["hashOfSaveData"], LUD_SaveLoad::HashGenerator(LUD_SaveLoad::SaveObjectJSON()));
}

INSTANTIATE_TEST_SUITE_P(
    Records, SplashRecordsTest,
    testing::Values(SplashRecordsCase{"None", {}, {true, false, false, false}},
                    SplashRecordsCase{"Two", {true, true}, {true, true, false, false}},
                    SplashRecordsCase{"AsMany", {true, false, true, false}, {true, false, true, false}},
                    SplashRecordsCase{"MoreThanCharacters", {true, true, false, true, true, true},
                                {true, true, false, true, true, true}}),
    [](const testing::TestParamInfo<SplashRecordsCase>& i) { return std::string(i.param.name); });

class PlayerRecords : public testing_support::WorldTest {};

TEST_F(PlayerRecords, NoCharactersAddNoRecords) {
  SaveData::Instance() = std::make_shared<SaveData>();
  for (int n : {0, -3}) {
    CompletePlayerRecords(n);
    EXPECT_TRUE(SaveData::Instance()->PlayersData.empty()) << n;
  }
  // The first record added to an empty list is the unlocked one, so a new player has a character
  // to play.
  CompletePlayerRecords(1);
  EXPECT_EQ(Unlocks(SaveData::Instance()->PlayersData), std::vector<bool>{true});
  SaveData::Instance() = std::make_shared<SaveData>();
}

TEST_F(SplashTest, StartSetsTheFrameRateVolumesAndSplashSound) {
  WriteSave([](SaveData& s) { s.MusicVolume = 0.25f; });
  LUD_SplashScreen* splash = Open();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_TRUE(gm().GameInitialized);
  EXPECT_FALSE(gm().OnGameInitialized.HasListeners());
  LUD_SFXController* sfx = LUD_SFXController::Instance().get();
  ASSERT_NE(sfx, nullptr);
  float music = 0;
  ASSERT_TRUE(sfx->SoundMixer && sfx->SoundMixer->GetFloat("MusicVolume", music));
  EXPECT_FLOAT_EQ(music, 0.25f);
  EXPECT_EQ(sfx->SFXAudioSource->clip(), sfx->SplashScreen);
}

TEST_F(SplashTest, TheWaitCountsRealTimeWhateverTheTimeScale) {
  LUD_SplashScreen* splash = Open();
  ASSERT_NE(splash, nullptr);
  engine::Time::SetTimeScale(0.00001f);
  // The first run stops 0.1 s before the wait ends. The second brings the total to WaitTime +
  // FadeDuration + 0.2 s, just past the load. At this time scale a wait in game time would hardly
  // have begun.
  RunFor(splash->WaitTime - 0.1);
  EXPECT_TRUE(scenes.empty());
  // The wait, then the fade to black (FadeDuration) before the load.
  RunFor(0.2 + splash->FadeDuration + 0.1);
  EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(gm().SessionStartScene, Scenes::SplashScreen);
  EXPECT_NE(world->FindObjectByName("MenuMarker"), nullptr);
}

}  // namespace
