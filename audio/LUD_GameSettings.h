// The settings panel: two sliders for the music and effects volumes, heard at once while
// they move, then either saved to the save file or discarded back to the stored values.
//
// Put the component on the panel's root object: saving or discarding hides that object,
// and every showing of it reloads the sliders from the save file. The sliders' change
// events call SetMusicVolume / SetSFXVolume, the panel's buttons SaveSettings and
// DiscardSettings. OnPanelClosed runs after the panel hid itself, so each screen can add
// its own closing steps (restoring the time scale, resuming the music) to a shared panel.
//
// Template: Resources/UI/SettingsPanel.json.
#pragma once

#include "engine/ActionList.h"
#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Ref.h"
#include "ui/Slider.h"

class LUD_GameSettings : public engine::Component {
  ENGINE_COMPONENT(LUD_GameSettings)
 public:
  engine::Ref<ui::Slider> MusicSlider;
  engine::Ref<ui::Slider> SFXSlider;
  engine::ActionList OnPanelClosed;

  // Each showing of the panel starts from the stored volumes.
  void OnEnable() override { LoadStoredValues(); }

  // Both sliders take the save file's volumes.
  void LoadStoredValues();
  // The slider's current value to the audio controller (when there is one).
  void SetMusicVolume();
  void SetSFXVolume();
  // Both slider values into the save file, which is written; the panel hides.
  void SaveSettings();
  // Sliders and audible volumes back to the stored values, nothing written; the panel hides.
  void DiscardSettings();

  template <class V>
  void VisitFields(V& v) {
    v("MusicSlider", MusicSlider);
    v("SFXSlider", SFXSlider);
    v("OnPanelClosed", OnPanelClosed);
  }
  static void VisitMethods(engine::MethodTable<LUD_GameSettings>& m) {
    m("LoadStoredValues", &LUD_GameSettings::LoadStoredValues);
    m("SetMusicVolume", &LUD_GameSettings::SetMusicVolume);
    m("SetSFXVolume", &LUD_GameSettings::SetSFXVolume);
    m("SaveSettings", &LUD_GameSettings::SaveSettings);
    m("DiscardSettings", &LUD_GameSettings::DiscardSettings);
  }

 private:
  void ClosePanel();
};
