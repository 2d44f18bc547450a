/*
 * Runs the main menu: it initializes the game, opens and closes panels, starts a game mode and
 * sells background themes for coins. Start paints the screen through RefreshFromSave, which a
 * progress reset runs again. A theme tap enters ThemeCheck, which applies an owned theme at once
 * or offers it for sale, leaving its number in ThemeValue for BuyBtnFunc. Coins and ownership live
 * in the object behind SaveData::Instance, while the theme in use lives in
 * GameManager::BackGroundValue.
 */
#include "menus/LUD_MainMenu.h"

#include <memory>
#include <utility>
#include <string>

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/SceneObjects.h"
#include "mediation/AdsManager.h"
#include "mediation/Vantrel.h"
#include "menus/CoinsWording.h"
#include "menus/LUD_StoreManager.h"
#include "menus/MenuSceneChange.h"
#include "native/Addresses.h"
#include "native/Alerts.h"
#include "native/BackKey.h"
#include "native/Share.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "ui/RectTransform.h"

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::MenuSceneChange;
using TolvarInteractive::Ludora::NotEnoughCoinsMessage;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::Platforms;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Shared::SoundType;
using TolvarInteractive::Shared::Stage;
using TolvarInteractive::Vantrel::AdsManager;
using TolvarInteractive::Vantrel::Vantrel;

namespace {

void ButtonSound() {
  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}

// A link the server has not sent yet still reads "Not Fetched".
bool LinkMissing(const std::string& link) { return link.find("Not") != std::string::npos; }

// Theme 0 is the default and needs no purchase; a number outside 0 to 3 counts as not owned. The
// save object must exist, since it is dereferenced directly.
bool Owned(int theme) {
  const SaveData& save = *SaveData::Instance();
  switch (theme) {
    case 0: return true;
    case 1: return save.BackGround1;
    case 2: return save.BackGround2;
    case 3: return save.BackGround3;
    default: return false;
  }
}

// Numbers other than 1 to 3 change nothing. This touches only the object in memory; writing it out
// is left to the caller.
void SetOwned(int theme) {
  SaveData& save = *SaveData::Instance();
  if (theme == 1) save.BackGround1 = true;
  if (theme == 2) save.BackGround2 = true;
  if (theme == 3) save.BackGround3 = true;
}

}  // namespace

// ---- entry ------------------------------------------------------------------------------

void LUD_MainMenu::Start() {
  // Set first, so that a time scale left by an earlier scene does not carry over into the menu.
  engine::Time::SetTimeScale(LUDSettings::GetDefaultTimeScale());

  GameManager& gm = GameManager::Instance();
  // Registered before InitializeGame, so a notification raised during that call is not missed.
  gm.OnGameInitialized.Add(this, &LUD_MainMenu::OnGameInitialized);
  gm.InitializeGame();

  // The run's first visit stays free of an interstitial.
  if (gm.FirstLaunch)
    gm.FirstLaunch = false;
  else
    AdsManager::ShowAds(PlacementNames::MainMenu);
  AdsManager::ShowBanner(PlacementNames::MainMenu);
  if (EnableIconAd) AdsManager::ShowCrosspromoIcon();
  if (EnableVideoAd) AdsManager::ShowCrosspromoVideo();

  if (gm.IsSFXControllerAvailable()) LUD_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);

  // The highlight marks the theme in use (the chosen one lives for the run).
  RefreshFromSave();
  FadeDuration = LUDSettings::GetFadeSpeed();
  SetShown(SettingsScreen, false);
  SetShown(ExitScreen, false);
  AdsManager::SceneLoadEvent(std::string(engine::ToName(CurrentScene)));
}

void LUD_MainMenu::OnGameInitialized() {
  // Unregisters itself, so a later raise does not run this setup again.
  GameManager::Instance().OnGameInitialized.Remove(this, &LUD_MainMenu::OnGameInitialized);
  SetShown(SettingsScreen, false);

  const LUDSettings& settings = LUDSettings::Instance();
  if (LinkMissing(settings.SocialMedia_Facebook)) SetShown(MainMenuUI.Facebook, false);
  if (LinkMissing(settings.SocialMedia_Youtube)) SetShown(MainMenuUI.Youtube, false);
  if (LinkMissing(settings.SocialMedia_Instagram)) SetShown(MainMenuUI.Instagram, false);
  // RateGame does nothing on UDP, so its button is hidden there.
  if (settings.Platform == Platforms::UDP) {
    SetShown(MainMenuUI.RateUs, false);
    SetShown(MainMenuUI.MoreGames, false);
  }
  if (settings.ProjectStage == Stage::PRODUCTION) SetShown(MainMenuUI.Reset, false);
}

void LUD_MainMenu::OnDestroy() {
  // Covers a menu destroyed before the notification came, whose handler would otherwise still be
  // registered.
  GameManager::Instance().OnGameInitialized.Remove(this, &LUD_MainMenu::OnGameInitialized);
}

void LUD_MainMenu::Update() {
  // One press, one step back: a held key must not close a panel and then open the exit
  // panel on the next frame. Alerts take the key themselves (the kit closes them).
  if (!native::BackKey::WentDown()) return;
  // The exit panel opens only when there was nothing to close.
  if (!CloseTopmostPanel()) OpenExitScreen();
}

bool LUD_MainMenu::CloseTopmostPanel() {
  // An open alert receives the press as a Cancel, and the panels below it are left alone.
  if (native::Alerts::Current()) return native::Alerts::Press(native::AlertButton::Cancel);
  // The store is drawn above the menu's own panels; those are modal, one at a time, in
  // the order they stack on screen.
  if (LUD_StoreManager* store = LUD_StoreManager::Instance().get()) {
    engine::GameObject* panel = store->StorePanel.get();
    if (panel && panel->activeInHierarchy()) {
      store->CloseStore();
      return true;
    }
  }
  // Each panel is paired with its own close method, so the back key gives the same sound and
  // result as calling it directly. The first visible entry wins, so the order matters: with the
  // not-enough-coins and settings panels both open, the former closes.
  const std::pair<ObjectRef*, void (LUD_MainMenu::*)()> panels[] = {
      {&ExitScreen, &LUD_MainMenu::CloseExitScreen},
      {&NotEnoughCoinsPanel, &LUD_MainMenu::CloseNotEnoughCoinsPanel},
      {&BuyThemePanel, &LUD_MainMenu::CloseBuyThemePanel},
      {&SettingsScreen, &LUD_MainMenu::CloseSettingsScreen},
  };
  for (const auto& [panel, close] : panels) {
    engine::GameObject* o = panel->get();
    if (o && o->activeInHierarchy()) {
      (this->*close)();
      return true;
    }
  }
  return false;
}

// ---- modes and scene change -------------------------------------------------------------

void LUD_MainMenu::PlayLevelsMode() { StartMode(GameMode::LevelMode); }

void LUD_MainMenu::PlaySurvivalMode() { StartMode(GameMode::SurvivalMode); }

void LUD_MainMenu::StartMode(GameMode mode) {
  // Comes before the guard, so even a tap that is then ignored is heard.
  ButtonSound();
  if (StartLoadNextScene) return;
  // Set before anything is loaded, so a quick second tap on either mode cannot start another scene
  // change.
  StartLoadNextScene = true;
  GameManager& gm = GameManager::Instance();
  gm.SessionStartScene = CurrentScene;
  // Must be stored before LoadNextScene, which reads it to choose between SurvivalModeScene and
  // NextScene.
  gm.CurrentGameMode = mode;
  LoadNextScene();
}

void LUD_MainMenu::LoadNextScene() {
  const bool survival = GameManager::Instance().CurrentGameMode == GameMode::SurvivalMode;
  MenuSceneChange(survival ? SurvivalModeScene : NextScene, EnableLoadingScreen, FadeDuration);
}

// ---- panels -----------------------------------------------------------------------------

void LUD_MainMenu::OpenSettingsScreen() {
  ButtonSound();
  SetShown(SettingsScreen, true);
}

void LUD_MainMenu::CloseSettingsScreen() {
  ButtonSound();
  SetShown(SettingsScreen, false);
}

void LUD_MainMenu::OpenExitScreen() {
  ButtonSound();
  SetShown(ExitScreen, true);
}

void LUD_MainMenu::CloseExitScreen() {
  ButtonSound();
  SetShown(ExitScreen, false);
}

void LUD_MainMenu::CloseBuyThemePanel() {
  ButtonSound();
  // Hiding the panel leaves ThemeValue as it is; the next ThemeCheck overwrites it.
  SetShown(BuyThemePanel, false);
}

void LUD_MainMenu::CloseNotEnoughCoinsPanel() {
  ButtonSound();
  SetShown(NotEnoughCoinsPanel, false);
}

void LUD_MainMenu::ExitGame() { engine::Application::Quit(); }

// ---- sharing, rating and links ----------------------------------------------------------

void LUD_MainMenu::ShareGame() {
  const std::string text =
      engine::Application::productName() + "\n Get this game now , It is awesome !\n" + LUDSettings::GetRateUsURL();
  // Passed without a menu object, so ShareFinished cannot rely on this screen's fields.
  native::Share::Text(text, &LUD_MainMenu::ShareFinished);
}

void LUD_MainMenu::ShareFinished(native::ShareResult result) {
  switch (result) {
    case native::ShareResult::Shared:
      native::Alerts::Show({"Share Successfull", "Thank you for sharing our game.", "", nullptr, "Ok"});
      break;
    case native::ShareResult::Copied:
      native::Alerts::Show({"Link copied", "The game's name and link are on your clipboard.", "", nullptr, "Ok"});
      break;
    case native::ShareResult::Cancelled:
    // A cancelled or failed share ends without a message.
    case native::ShareResult::Failed: break;
  }
}

void LUD_MainMenu::TellOpened(const std::string& address) {
  // Outside the desktop this does nothing, so callers need not test the platform themselves.
  if (native::Share::IsDesktop()) native::Alerts::Show({"Opened in your browser", address, "", nullptr, "Ok"});
}

void LUD_MainMenu::RateGame() {
  const std::string address = LUDSettings::GetRateUsURL();
  // Google and Apple go through the review request, Amazon opens the address directly, and UDP has
  // no action. The desktop notice follows only when the call reports success.
  switch (LUDSettings::GetPlatform()) {
    case Platforms::Google:
    case Platforms::Apple:
      if (native::Share::RequestReview(address)) TellOpened(address);
      break;
    case Platforms::Amazon:
      if (native::Addresses::Open(address)) TellOpened(address);
      break;
    case Platforms::UDP: break;
  }
}

void LUD_MainMenu::OpenMoreGames() {
  ButtonSound();
  // The address is optional; without one the tap leaves a warning and opens nothing.
  if (auto url = LUDSettings::GetMoreGamesURL()) {
    if (native::Addresses::Open(*url)) TellOpened(*url);
  } else {
    SharedUtils::ShowWarning_LUD("No more-games page on this platform");
  }
}

void LUD_MainMenu::LikeUs() { Facebook(); }

void LUD_MainMenu::Facebook() { native::Addresses::Open(LUDSettings::GetFacebookURL()); }

void LUD_MainMenu::Youtube() { native::Addresses::Open(LUDSettings::GetYoutubeURL()); }

void LUD_MainMenu::Instagram() { native::Addresses::Open(LUDSettings::GetInstagramURL()); }

void LUD_MainMenu::PrivacyDialogue() {
  if (Vantrel* vt = Vantrel::Instance().get())
    vt->ShowConsentDialogue();
  else
    SharedUtils::ShowWarning_LUD("Vantrel Instance Not Available !");
}

// ---- progress ---------------------------------------------------------------------------

void LUD_MainMenu::ResetGame() {
  // The answer comes through a callback, so the closure holds a Ref and checks it in case the menu
  // is gone by then.
  engine::Ref<LUD_MainMenu> self(this);
  native::Alerts::Show({"Erase all progress?", "Coins, levels and characters will be lost.", "Erase",
                        [self] {
                          if (LUD_MainMenu* menu = self.get()) {
                            menu->EraseProgress();
                            // Follows the erase, since it reads the new save: the theme falls back
                            // to 0, prices return and the balance is shown anew.
                            menu->RefreshFromSave();
                          }
                        },
                        "Cancel"});
}

// Swaps in a new object rather than clearing fields, so a SaveData reference taken before this
// call no longer refers to the current progress.
void LUD_MainMenu::EraseProgress() {
  // Fresh progress replaces the file through the background writer, so the tap's frame
  // neither deletes nor waits on the disk. A backup kept beside it from an earlier damaged
  // file stays where it is.
  SaveData::Instance() = std::make_shared<SaveData>();
  LUD_SaveLoad::SaveProgress();
}

void LUD_MainMenu::RefreshFromSave() {
  GameManager& gm = GameManager::Instance();
  // A theme no longer owned (after a reset) cannot stay in use.
  if (!Owned(gm.BackGroundValue)) gm.BackGroundValue = 0;
  engine::GameObject* badge = Badge(gm.BackGroundValue);
  // The badge sits on its theme's button, so the badge's parent is where the highlight belongs.
  // Theme 0 has no badge and uses the default button, as does a theme whose badge is not set.
  PlaceHighlight(gm.BackGroundValue == 0 || !badge ? BuybtnDefault.get() : badge->parent());
  HideOwnedBadges();
  ShowBalance();
  if (LUD_StoreManager* store = LUD_StoreManager::Instance().get()) store->UpdateCoins();
}

// ---- themes -----------------------------------------------------------------------------

engine::GameObject* LUD_MainMenu::Badge(int theme) const {
  // Null for theme 0, for unknown numbers and for a badge that is not set, so callers have to test
  // the result.
  switch (theme) {
    case 1: return Buybtn1Coin.get();
    case 2: return Buybtn2Coin.get();
    case 3: return Buybtn3Coin.get();
    default: return nullptr;
  }
}

void LUD_MainMenu::PlaceHighlight(engine::GameObject* button) {
  engine::GameObject* highlight = Highlight.get();
  // With either one missing, the highlight stays where it was.
  if (!highlight || !button) return;
  highlight->SetParent(button, false);
  // Clears the offset, so the highlight sits at its anchor on the new button.
  if (auto* rect = highlight->GetComponent<ui::RectTransform>()) rect->anchoredPosition = {0, 0};
}

void LUD_MainMenu::HideOwnedBadges() {
  // Price and padlock show exactly on the themes still for sale.
  for (int theme = 1; theme <= 3; ++theme) {
    engine::GameObject* badge = Badge(theme);
    if (!badge) continue;
    // Works in both directions: a purchase hides the badge and lock, and a reset brings them back.
    badge->SetActive(!Owned(theme));
    if (engine::GameObject* button = badge->parent())
      if (engine::GameObject* lock = button->Find("Lock")) lock->SetActive(!Owned(theme));
  }
}

void LUD_MainMenu::ShowBalance() {
  if (ui::Text* t = Coins.get()) t->text = std::to_string(SaveData::Instance()->Coins);
}

void LUD_MainMenu::ThemeCheck(int Value) {
  // Remembered before the range is checked, which is why BuyBtnFunc tests it again.
  ThemeValue = Value;
  GameManager& gm = GameManager::Instance();
  if (Value == 0) {
    gm.BackGroundValue = 0;
    PlaceHighlight(BuybtnDefault.get());
    return;
  }
  // Stops numbers outside 0 to 3 before they index kThemePrices.
  if (Value < 1 || Value > 3) return;
  if (Owned(Value)) {
    gm.BackGroundValue = Value;
    engine::GameObject* badge = Badge(Value);
    // The null case leaves the highlight in place while the theme is still applied.
    PlaceHighlight(badge ? badge->parent() : nullptr);
    return;
  }
  if (ui::Text* t = BuyThemeText.get())
    t->text = "Buy this theme for " + std::to_string(kThemePrices[Value]) + " coins?";
  // The offer leaves BackGroundValue alone, so closing the panel without buying keeps the theme in
  // use.
  SetShown(BuyThemePanel, true);
}

void LUD_MainMenu::BuyBtnFunc() {
  // ThemeValue may be 0 or out of range here, and it is about to be used as an index.
  if (ThemeValue < 1 || ThemeValue > 3) {
    SharedUtils::ShowWarning_LUD("BuyBtnFunc: no theme on offer (ThemeValue " + std::to_string(ThemeValue) + ")");
    return;
  }
  const int32_t price = kThemePrices[ThemeValue];
  SaveData& save = *SaveData::Instance();
  // Ownership is tested before the balance, so a repeated tap with few coins left does not bring
  // up the shortage panel.
  if (Owned(ThemeValue)) {
    // Already bought (a second tap on Buy): choose it, never charge twice.
    SetShown(BuyThemePanel, false);
    // Takes ThemeCheck's owned branch, so the buy panel just hidden does not open again.
    ThemeCheck(ThemeValue);
  } else if (save.Coins < price) {
    // With a price of 300, a balance of 299 ends here, while exactly 300 goes on to the purchase
    // and leaves 0.
    SetShown(BuyThemePanel, false);
    if (ui::Text* t = NotEnoughCoinsText.get()) t->text = NotEnoughCoinsMessage(price, save.Coins);
    SetShown(NotEnoughCoinsPanel, true);
  } else {
    // The balance covers the price, so the result lies between 0 and the balance.
    save.Coins -= price;
    ShowBalance();
    // Must come before HideOwnedBadges, which reads these flags to decide what to hide.
    SetOwned(ThemeValue);
    SetShown(BuyThemePanel, false);
    // A bought theme is put to use at once, without another tap.
    GameManager::Instance().BackGroundValue = ThemeValue;
    engine::GameObject* badge = Badge(ThemeValue);
    PlaceHighlight(badge ? badge->parent() : nullptr);
    HideOwnedBadges();
  }
  // Reached by all three branches. After a purchase, the reduced coins and the new ownership are
  // both in place, so one save covers them together.
  LUD_SaveLoad::SaveProgress();
}
