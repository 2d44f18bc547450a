/*
 * Tests the settings panel's two volume sliders from the stored volumes through to the mixer and
 * the save file. Open stores volumes, builds a scene around the shipped panel and loads it; Show
 * and Press then act as the player would, with a frame after each step. Moving a slider has to
 * change the mixer at once, while the stored volumes change only on saving and come back on
 * discarding. A probe component in the scene hears the panel's closing event and notes whether the
 * panel was already hidden. The last test repeats the flow with no audio controller present.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "AudioFixture.h"
#include "audio/LUD_GameSettings.h"
#include "engine/Files.h"
#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "ui/Button.h"
#include "ui/Slider.h"

using namespace audio_test;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;

namespace {

// Counts the panel's closing notifications (a screen's own closing steps).
class PanelCloseProbe : public engine::Component {
  ENGINE_COMPONENT(PanelCloseProbe)
 public:
  int closed = 0;
  // Taken at the moment of the call, so it tells whether the panel was hidden before the event
  // went out, which cannot be seen afterwards. It stays false if no panel has been set.
  bool panelWasHidden = false;
  engine::Ref<engine::GameObject> panel;
  void Closed() {
    ++closed;
    panelWasHidden = panel && !panel->activeSelf();
  }
  // Gives the method the name by which the scene's OnPanelClosed entry refers to it.
  static void VisitMethods(engine::MethodTable<PanelCloseProbe>& m) { m("Closed", &PanelCloseProbe::Closed); }
};
// Lets the scene file create the probe from its type name.
REGISTER_COMPONENT(PanelCloseProbe);

// A screen with the shipped settings panel (hidden) in its canvas, and the controller
// unless asked otherwise. The save file holds the stored volumes before the scene opens.
class GameSettingsTest : public AudioTest {
 protected:
  // The ASSERTs in here end only this function, so tests call it inside ASSERT_NO_FATAL_FAILURE;
  // otherwise they would go on with null pointers.
  void Open(float musicStored, float sfxStored, bool withController = true) {
    SaveData::Instance()->MusicVolume = musicStored;
    SaveData::Instance()->SFXVolume = sfxStored;
    LUD_SaveLoad::SaveProgress();
    // The panel starts inactive, so its first showing happens under the test's control. Its
    // closing event is wired to the probe by object, component and method name.
    Json canvas = {{"name", "Canvas"},
                   {"components", Json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}}})},
                   {"children", Json::array({{{"template", "UI/SettingsPanel"},
                                              {"name", "SettingsScreen"},
                                              {"active", false},
                                              {"components", Json::array({{{"type", "LUD_GameSettings"},
                                                                           {"OnPanelClosed",
                                                                            {{{"target", "Probe"},
                                                                              {"component", "PanelCloseProbe"},
                                                                              {"method", "Closed"}}}}}})}}})}};
    // A root object and not a child of the panel, so hiding the panel does not deactivate the
    // probe that has to hear about it.
    Json probe = {{"name", "Probe"}, {"components", Json::array({{{"type", "PanelCloseProbe"}}})}};
    Json objects = Json::array({canvas, probe});
    if (withController) {
      WriteScene("Screen", SceneWithController(objects));
    } else {
      WriteScene("Screen", Json{{"objects", objects}}.dump());
    }
    Load("Screen");
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    panel = world->activeScene().Find("Canvas/SettingsScreen");
    ASSERT_TRUE(panel);
    settings = panel->GetComponent<LUD_GameSettings>();
    // These plain pointers belong to the loaded scene. They must not be used after MakeWorld has
    // replaced the world.
    musicSlider = settings->MusicSlider.get();
    sfxSlider = settings->SFXSlider.get();
    ASSERT_TRUE(musicSlider && sfxSlider);
    // The scene text does not set this reference, and without it panelWasHidden could never become
    // true.
    engine::World::Get().FindObjectByName("Probe")->GetComponent<PanelCloseProbe>()->panel = panel;
    if (withController) sfx()->LoadDefaultVolumes();  // as the splash screen does
  }
  void Show() {
    panel->SetActive(true);
    Frame();
  }
  // The argument is the button object's name under the panel's Box. The frame afterwards lets the
  // effects of the press settle before a test looks at them.
  void Press(const char* button) {
    auto* b = panel->Find(std::string("Box/") + button)->GetComponent<ui::Button>();
    ASSERT_TRUE(b) << button;
    b->Press();
    Frame();
  }
  PanelCloseProbe& probe() {
    return *engine::World::Get().FindObjectByName("Probe")->GetComponent<PanelCloseProbe>();
  }
  // Reads the mixer through the controller, so this and MixerSFX work only in scenes opened with
  // one.
  float MixerMusic() { return Parameter(sfx()->SoundMixer, "MusicVolume"); }
  float MixerSFX() { return Parameter(sfx()->SoundMixer, "SFXVolume"); }
  // A missing file reads as empty text, so a test that compares contents should first make sure
  // there are some.
  std::string SaveFileText() { return engine::Files::ReadAll(LUD_SaveLoad::GetSavePath()).value_or(""); }

  engine::GameObject* panel = nullptr;
  LUD_GameSettings* settings = nullptr;
  ui::Slider* musicSlider = nullptr;
  ui::Slider* sfxSlider = nullptr;
};

TEST_F(GameSettingsTest, EveryShowingStartsFromTheStoredVolumes) {
  ASSERT_NO_FATAL_FAILURE(Open(0.3f, 0.6f));
  Show();
  EXPECT_FLOAT_EQ(musicSlider->value(), 0.3f);
  EXPECT_FLOAT_EQ(sfxSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(musicSlider->minValue, 0);
  EXPECT_FLOAT_EQ(musicSlider->maxValue, 1);
  // Moved, then the panel hidden some other way: the next showing forgets the move.
  musicSlider->SetValue(0.9f);
  sfxSlider->SetValue(0.1f);
  panel->SetActive(false);
  Show();
  EXPECT_FLOAT_EQ(musicSlider->value(), 0.3f);
  EXPECT_FLOAT_EQ(sfxSlider->value(), 0.6f);
}

TEST_F(GameSettingsTest, AMovedSliderIsHeardAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Open(1, 1));
  Show();
  // Something has to be playing on the music source for its effective volume to mean anything.
  sfx()->PlayMusicLoop(TolvarInteractive::Shared::SoundType::MenusMusic);
  musicSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(MixerMusic(), 0.25f);
  // The mixer's level multiplies the source's own volume, so the expected value is a quarter of
  // whatever volume the source has.
  EXPECT_FLOAT_EQ(music()->effectiveVolume(), 0.25f * music()->volume());
  EXPECT_FLOAT_EQ(MixerSFX(), 1.0f);
  sfxSlider->SetValue(0.75f);
  EXPECT_FLOAT_EQ(MixerSFX(), 0.75f);
  // Each slider drives its own parameter: moving the effects slider leaves the music at 0.25.
  EXPECT_FLOAT_EQ(MixerMusic(), 0.25f);
}

TEST_F(GameSettingsTest, DiscardRestoresSlidersAndVolumesWithoutWritingTheSaveFile) {
  ASSERT_NO_FATAL_FAILURE(Open(0.8f, 0.7f));
  Show();
  const std::string path = LUD_SaveLoad::GetSavePath();
  // Kept from before the sliders move, to compare byte for byte after the discard.
  const std::string bytes = SaveFileText();
  ASSERT_FALSE(bytes.empty());
  // An old stamp, so that any rewrite, even of the same bytes, shows.
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(path, stamp);

  musicSlider->SetValue(0.1f);
  sfxSlider->SetValue(0.2f);
  // Proves that the move really reached the mixer; without this, the 0.8 expected after the
  // discard could simply be a value that never changed.
  ASSERT_FLOAT_EQ(MixerMusic(), 0.1f);
  Press("DiscardButton");

  EXPECT_FLOAT_EQ(musicSlider->value(), 0.8f);
  EXPECT_FLOAT_EQ(sfxSlider->value(), 0.7f);
  EXPECT_FLOAT_EQ(MixerMusic(), 0.8f);
  EXPECT_FLOAT_EQ(MixerSFX(), 0.7f);
  // The volumes in memory count as well: had they kept 0.1 and 0.2, a later save for another
  // reason would write them.
  EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.8f);
  EXPECT_FLOAT_EQ(SaveData::Instance()->SFXVolume, 0.7f);
  EXPECT_EQ(SaveFileText(), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
  EXPECT_FALSE(panel->activeSelf());
  // Exactly one notification, sent after the panel was hidden.
  EXPECT_EQ(probe().closed, 1);
  EXPECT_TRUE(probe().panelWasHidden);
}

TEST_F(GameSettingsTest, SaveWritesBothVolumesAndTheNextStartUsesThem) {
  ASSERT_NO_FATAL_FAILURE(Open(0.8f, 0.7f));
  Show();
  // The effects slider stays at 0.7, so the checks below also show that saving does not disturb
  // the volume nobody touched.
  musicSlider->SetValue(0.35f);  // only one slider moves
  Press("SaveButton");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(probe().closed, 1);
  EXPECT_TRUE(probe().panelWasHidden);
  // Read before the new world starts, so that the text checked below is what the Save button wrote
  // and not something the next start may have written.
  const std::string text = SaveFileText();

  // A new run: the save file is read and the controller loads the stored volumes.
  MakeWorld();
  GameManager::Instance().InitializeGame();
  // This message would mean that the saved file was taken for a modified one and the progress
  // reset, which would lose the volumes.
  EXPECT_EQ(engine::Log::Count("Save file modification detected, Resetting your progress !"), 0);
  EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.35f);
  EXPECT_FLOAT_EQ(SaveData::Instance()->SFXVolume, 0.7f);
  EXPECT_NE(text.find("\"MusicVolume\": 0.35"), std::string::npos) << text;
  EXPECT_NE(text.find("\"SFXVolume\": 0.7"), std::string::npos) << text;
  // The new world has not loaded the test's scene, so a controller is made from the template.
  // Loading the defaults carries the stored volumes over to the mixer.
  NewController()->LoadDefaultVolumes();
  EXPECT_FLOAT_EQ(MixerMusic(), 0.35f);
  EXPECT_FLOAT_EQ(MixerSFX(), 0.7f);
}

TEST_F(GameSettingsTest, WithoutTheControllerThePanelStillSavesDiscardsAndHides) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5f, 0.5f, false));
  ASSERT_FALSE(GameManager::Instance().IsSFXControllerAvailable());
  // Loaded directly, because the mixer helpers go through the controller, which does not exist
  // here.
  auto mixer = sound::AudioMixer::Load("Audio/MainMixer");
  Show();
  musicSlider->SetValue(0.2f);
  sfxSlider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(Parameter(mixer, "MusicVolume"), 1.0f);  // nobody to hear it
  EXPECT_FLOAT_EQ(Parameter(mixer, "SFXVolume"), 1.0f);
  Press("DiscardButton");
  EXPECT_FALSE(panel->activeSelf());
  // Back to the stored 0.5 even though no controller took part in the discard.
  EXPECT_FLOAT_EQ(musicSlider->value(), 0.5f);

  Show();
  sfxSlider->SetValue(0.4f);
  Press("SaveButton");
  EXPECT_FALSE(panel->activeSelf());
  // The music was moved to 0.2 before the discard; finding 0.5 here shows that the later save did
  // not pick up the abandoned value.
  EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.5f);
  EXPECT_FLOAT_EQ(SaveData::Instance()->SFXVolume, 0.4f);
  EXPECT_NE(SaveFileText().find("\"SFXVolume\": 0.4"), std::string::npos);
  // One notification from the discard and one from the save.
  EXPECT_EQ(probe().closed, 2);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
