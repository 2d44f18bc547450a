// The main menu: the hub from which the player starts the level mode or the survival
// mode, opens the settings and exit panels, shares and rates the game, opens the maker's
// other games, social pages and the privacy dialogue, resets the progress (test builds)
// and picks or buys a background theme with coins.
//
// On entry (Start): the time scale goes back to the project's default; the session is
// initialised and the configuration hides the buttons it rules out; the menu's
// advertisements are asked for (never an interstitial on the run's first visit); the
// menu music plays; the theme picker, the coin balance and the panels are put in their
// starting state. A press of the back key closes the topmost open panel; only with none
// open does it open the exit panel.
//
// Themes: 0 is free; 1 to 3 cost kThemePrices and, once bought, are kept in the save
// file (BackGround1..3): an owned theme shows neither price nor padlock. The chosen theme
// is GameManager::BackGroundValue, for this run; the highlight (a frame with a tick)
// marks it.
//
// The reset asks first; after erasing, every figure on screen shows the new values.
#pragma once

#include <array>
#include <cstdint>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Methods.h"
#include "engine/Ref.h"
#include "menus/MainMenu_UI.h"
#include "native/Share.h"
#include "ui/Text.h"

class LUD_MainMenu : public engine::Component {
  ENGINE_COMPONENT(LUD_MainMenu)
 public:
  using Scenes = TolvarInteractive::Shared::Scenes;
  using ObjectRef = engine::Ref<engine::GameObject>;

  // Coins for themes 1, 2 and 3 (index 0 is the free theme).
  static constexpr std::array<int32_t, 4> kThemePrices{0, 1000, 2500, 5000};

  // Designer values and the menu's state, in this order.
  Scenes NextScene = Scenes::LevelSelection;
  Scenes SurvivalModeScene = Scenes::GamePlay;
  bool EnableLoadingScreen = false;
  Scenes CurrentScene = Scenes::MainMenu;
  // Replaced at start by LUDSettings.FadeSpeed.
  float FadeDuration = 0.5f;
  // Set once a scene change has begun: at most one per visit.
  bool StartLoadNextScene = false;
  bool EnableIconAd = true;
  bool EnableVideoAd = true;
  ObjectRef SettingsScreen;
  ObjectRef ExitScreen;
  engine::Ref<ui::Text> Coins;
  // The theme last tapped, 0 to 3.
  int32_t ThemeValue = 0;
  ObjectRef BuybtnDefault;
  // The price badges, each inside its theme's button.
  ObjectRef Buybtn1Coin;
  ObjectRef Buybtn2Coin;
  ObjectRef Buybtn3Coin;
  ObjectRef Highlight;
  ObjectRef BuyThemePanel;
  ObjectRef NotEnoughCoinsPanel;
  MainMenu_UI MainMenuUI;
  // The purchase question inside BuyThemePanel; it names the offered theme's price.
  engine::Ref<ui::Text> BuyThemeText;
  // The message inside NotEnoughCoinsPanel; it names the price and the balance.
  engine::Ref<ui::Text> NotEnoughCoinsText;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayLevelsMode();
  void PlaySurvivalMode();
  // The menu scene change to the chosen mode's scene.
  void LoadNextScene();
  void OpenSettingsScreen();
  void CloseSettingsScreen();
  void OpenExitScreen();
  void CloseExitScreen();
  void ExitGame();
  void ShareGame();
  void RateGame();
  void OpenMoreGames();
  void LikeUs();
  void Facebook();
  void Youtube();
  void Instagram();
  void PrivacyDialogue();
  // Asks "Erase all progress?"; Erase deletes the save file, starts a fresh one of
  // defaults and refreshes the screen.
  void ResetGame();
  // Chooses theme `Value` when it is owned (or free), else offers it for sale.
  void ThemeCheck(int Value);
  // Buys the offered theme (ThemeValue) when the balance covers its price.
  void BuyBtnFunc();
  void CloseBuyThemePanel();
  void CloseNotEnoughCoinsPanel();
  // The share sheet's answer: only a done share is thanked for; a copy to the clipboard
  // says so.
  static void ShareFinished(native::ShareResult result);
  // Closes the topmost open panel or alert (false: none was open).
  bool CloseTopmostPanel();

  template <class V>
  void VisitFields(V& v) {
    v("NextScene", NextScene);
    v("SurvivalModeScene", SurvivalModeScene);
    v("EnableLoadingScreen", EnableLoadingScreen);
    v("CurrentScene", CurrentScene);
    v("FadeDuration", FadeDuration);
    v("StartLoadNextScene", StartLoadNextScene);
    v("EnableIconAd", EnableIconAd);
    v("EnableVideoAd", EnableVideoAd);
    v("SettingsScreen", SettingsScreen);
    v("ExitScreen", ExitScreen);
    v("Coins", Coins);
    v("ThemeValue", ThemeValue);
    v("BuybtnDefault", BuybtnDefault);
    v("Buybtn1Coin", Buybtn1Coin);
    v("Buybtn2Coin", Buybtn2Coin);
    v("Buybtn3Coin", Buybtn3Coin);
    v("Highlight", Highlight);
    v("BuyThemePanel", BuyThemePanel);
    v("NotEnoughCoinsPanel", NotEnoughCoinsPanel);
    v("MainMenuUI", MainMenuUI);
    v("BuyThemeText", BuyThemeText);
    v("NotEnoughCoinsText", NotEnoughCoinsText);
  }
  static void VisitMethods(engine::MethodTable<LUD_MainMenu>& m) {
    m("PlayLevelsMode", &LUD_MainMenu::PlayLevelsMode);
    m("PlaySurvivalMode", &LUD_MainMenu::PlaySurvivalMode);
    m("LoadNextScene", &LUD_MainMenu::LoadNextScene);
    m("OpenSettingsScreen", &LUD_MainMenu::OpenSettingsScreen);
    m("CloseSettingsScreen", &LUD_MainMenu::CloseSettingsScreen);
    m("OpenExitScreen", &LUD_MainMenu::OpenExitScreen);
    m("CloseExitScreen", &LUD_MainMenu::CloseExitScreen);
    m("ExitGame", &LUD_MainMenu::ExitGame);
    m("ShareGame", &LUD_MainMenu::ShareGame);
    m("RateGame", &LUD_MainMenu::RateGame);
    m("OpenMoreGames", &LUD_MainMenu::OpenMoreGames);
    m("LikeUs", &LUD_MainMenu::LikeUs);
    m("Facebook", &LUD_MainMenu::Facebook);
    m("Youtube", &LUD_MainMenu::Youtube);
    m("Instagram", &LUD_MainMenu::Instagram);
    m("PrivacyDialogue", &LUD_MainMenu::PrivacyDialogue);
    m("ResetGame", &LUD_MainMenu::ResetGame);
    m("ThemeCheck", &LUD_MainMenu::ThemeCheck);
    m("BuyBtnFunc", &LUD_MainMenu::BuyBtnFunc);
    m("CloseBuyThemePanel", &LUD_MainMenu::CloseBuyThemePanel);
    m("CloseNotEnoughCoinsPanel", &LUD_MainMenu::CloseNotEnoughCoinsPanel);
  }

 private:
  // Runs inside GameManager::InitializeGame: the configuration's hidden buttons.
  void OnGameInitialized();
  void StartMode(TolvarInteractive::Shared::GameMode mode);
  // Theme 1..3's price badge (null for other values).
  engine::GameObject* Badge(int theme) const;
  // Highlight into `button`, centred.
  void PlaceHighlight(engine::GameObject* button);
  void HideOwnedBadges();
  void ShowBalance();
  // The Part's reset: a fresh save record and file.
  void EraseProgress();
  // Every figure and mark on screen from the save record as it is now.
  void RefreshFromSave();
  // On a desktop a click on an address visibly does something: an alert names it.
  static void TellOpened(const std::string& address);
};
