// The level selection screen: one button per level below LevelsPanel, the levels the
// player has reached open, the chosen one framed by HighlightState and described in
// InfoText; next stores nothing more (GameManager::CurrentLevel is already the choice)
// and moves on, back returns to the previous screen.
//
// The screen numbers its own buttons: at start every active button below LevelsPanel is
// renamed "1", "2", ... in hierarchy order, and button k is level k from then on. A
// child named "Lock" of a level button, when there is one, is shown while the level is
// locked (a glyph beside the hidden number). Children "Stars" and "Flips" (texts), when
// there are, show a won level's best stars and flips from the best records.
//
// A tap on a locked button shakes it and LockedNotice says what opens the level.
//
// Designer data is checked, never trusted: a description list shorter than the buttons
// shows an empty description for the missing levels (with an error naming each), and a
// stored level below 1 counts as 1, so level 1 is always open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Methods.h"
#include "engine/Ref.h"
#include "ui/Button.h"
#include "ui/Text.h"

class LUD_LevelSelection : public engine::Component {
  ENGINE_COMPONENT(LUD_LevelSelection)
 public:
  using Scenes = TolvarInteractive::Shared::Scenes;

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::PlayerSelection;
  bool EnableLoadingScreen = false;
  bool EnableLevelInfo = false;
  bool EnableDynamicLabels = false;
  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::GameObject> HighlightState;
  engine::Ref<engine::GameObject> InfoPanel;
  engine::Ref<ui::Text> InfoText;
  // Description of level k at index k - 1.
  std::vector<std::string> LevelInfo;
  // Seconds; replaced at start by the settings' fade speed.
  float FadeDuration = 0.5f;
  // Replaced at start by the settings.
  int32_t PlayableLevels = 10;
  bool LockLevels = true;
  // Level 1 first; filled at start.
  std::vector<engine::Ref<ui::Button>> LevelButtons;
  Scenes CurrentScene = Scenes::LevelSelection;
  // The first next or back tap is final.
  bool StartLoadNextScene = false;
  // Says what opens a locked level that was tapped.
  engine::Ref<ui::Text> LockedNotice;
  std::string LockedNoticeFormat = "Win level {won} to open level {n}";
  std::string UnplayableNoticeFormat = "Level {n} is not open in this game";

  void Awake() override;
  void Start() override;

  // The chosen level becomes the session's, with its description and the buttons' states.
  void SelectLevel(int Level);
  // Locks, opens or highlights every level button for the chosen `Level`.
  void SwitchLevelState(int Level);
  void NextButton();
  void BackButton();
  void ButtonPressed();

  template <class V>
  void VisitFields(V& v) {
    v("PreviousScene", PreviousScene);
    v("NextScene", NextScene);
    v("EnableLoadingScreen", EnableLoadingScreen);
    v("EnableLevelInfo", EnableLevelInfo);
    v("EnableDynamicLabels", EnableDynamicLabels);
    v("LevelsPanel", LevelsPanel);
    v("HighlightState", HighlightState);
    v("InfoPanel", InfoPanel);
    v("InfoText", InfoText);
    v("LevelInfo", LevelInfo);
    v("FadeDuration", FadeDuration);
    v("PlayableLevels", PlayableLevels);
    v("LockLevels", LockLevels);
    v("LevelButtons", LevelButtons);
    v("CurrentScene", CurrentScene);
    v("StartLoadNextScene", StartLoadNextScene);
    v("LockedNotice", LockedNotice);
    v("LockedNoticeFormat", LockedNoticeFormat);
    v("UnplayableNoticeFormat", UnplayableNoticeFormat);
  }
  static void VisitMethods(engine::MethodTable<LUD_LevelSelection>& m) {
    m("SelectLevel", &LUD_LevelSelection::SelectLevel);
    m("SwitchLevelState", &LUD_LevelSelection::SwitchLevelState);
    m("NextButton", &LUD_LevelSelection::NextButton);
    m("BackButton", &LUD_LevelSelection::BackButton);
    m("ButtonPressed", &LUD_LevelSelection::ButtonPressed);
  }

  // A tap on locked level `Level`: the notice says what opens it.
  void LockedLevelTapped(int Level);

 private:
  void BuildLevelButtons();
  // The level the screen opens on.
  int StartingLevel() const;
  // Levels 1 to this are open (the save file's Level, at least 1).
  int ReachedLevel() const;
  void LoadPreviousScene();
  // A won level's best stars and flips on its button; nothing on a locked or unwon one.
  static void ShowBest(ui::Button& button, int level, bool locked);
};
