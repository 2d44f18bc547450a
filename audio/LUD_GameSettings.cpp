/*
 * Moves two volumes between the sliders, the mixer and the save data. A slider move reaches only
 * the controller, so it is heard but not stored; SaveSettings copies the sliders into SaveData,
 * and DiscardSettings reloads both sliders and mixer from it. Both end in ClosePanel.
 */
#include "audio/LUD_GameSettings.h"

#include "audio/LUD_SFXController.h"
#include "core/SharedUtils.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::SharedUtils;

void LUD_GameSettings::LoadStoredValues() {
  // Through SetValue, as a player's move would: the bound change events hear it too.
  if (ui::Slider* s = MusicSlider.get()) s->SetValue(SaveData::Instance()->MusicVolume);
  if (ui::Slider* s = SFXSlider.get()) s->SetValue(SaveData::Instance()->SFXVolume);
}

void LUD_GameSettings::SetMusicVolume() {
  ui::Slider* s = MusicSlider.get();
  if (!s || !LUD_SFXController::Instance()) return;
  LUD_SFXController::Instance()->SetMusicVolume(s->value());
}

void LUD_GameSettings::SetSFXVolume() {
  ui::Slider* s = SFXSlider.get();
  if (!s || !LUD_SFXController::Instance()) return;
  LUD_SFXController::Instance()->SetSFXVolume(s->value());
}

void LUD_GameSettings::SaveSettings() {
  SaveData& save = *SaveData::Instance();
  if (ui::Slider* s = MusicSlider.get())
    save.MusicVolume = s->value();
  else
    SharedUtils::ShowWarning_LUD("SaveSettings: no MusicSlider, the music volume stays as stored");
  if (ui::Slider* s = SFXSlider.get())
    save.SFXVolume = s->value();
  else
    SharedUtils::ShowWarning_LUD("SaveSettings: no SFXSlider, the effects volume stays as stored");
  // Comes after both copies above, so the write includes them; a missing slider leaves its old
  // value to be written.
  LUD_SaveLoad::SaveProgress();
  ClosePanel();
}

void LUD_GameSettings::DiscardSettings() {
  LoadStoredValues();
  // Resets the mixer directly, which also covers a volume whose slider is missing.
  if (LUD_SFXController::Instance()) LUD_SFXController::Instance()->LoadDefaultVolumes();
  ClosePanel();
}

void LUD_GameSettings::ClosePanel() {
  // Hidden before the actions run, so an action that shows the panel again is not undone here.
  gameObject().SetActive(false);
  OnPanelClosed.Invoke();
}
