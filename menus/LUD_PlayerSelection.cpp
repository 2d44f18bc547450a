/*
 * Runs the screen where the player pages through characters, compares their attribute bars and
 * buys locked ones with coins before moving on. GetPlayerInfo is the common redraw: start, paging
 * and purchases all end in it, and it works from currentPlayer, Players and the save record. Start
 * completes the save's player records before the first redraw, because coin unlocks are looked up
 * there by the player's index. Both ways out share StartLoadNextScene, so only one scene change
 * begins.
 */
#include "menus/LUD_PlayerSelection.h"

#include <string>

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "mediation/AdsManager.h"
#include "mediation/Vantrel.h"
#include "menus/Coins.h"
#include "menus/CoinsWording.h"
#include "menus/MenuSceneChange.h"
#include "menus/PlayerRecords.h"
#include "native/Alerts.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

using TolvarInteractive::Ludora::CompletePlayerRecords;
using TolvarInteractive::Ludora::EarnCoins;
using TolvarInteractive::Ludora::FadeToScene;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::MenuSceneChange;
using TolvarInteractive::Ludora::NotEnoughCoinsMessage;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::SpendCoins;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Shared::SoundType;
using TolvarInteractive::Vantrel::AdsManager;
using TolvarInteractive::Vantrel::Vantrel;

namespace {

// Coins paid for one completed rewarded video.
constexpr int32_t kVideoReward = 100;

// An empty reference is skipped, here and in the helpers below, so a layout may leave a widget
// out.
void SetVisible(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->SetActive(shown);
}

// For widgets the owning game object is switched, not the widget itself. A GameObject reference
// still picks the plain overload above, as a non-template wins an equal match.
template <class W>
void SetVisible(const engine::Ref<W>& widget, bool shown) {
  if (W* w = widget.get()) w->gameObject().SetActive(shown);
}

void SetInteractable(const engine::Ref<ui::Button>& button, bool on) {
  if (ui::Button* b = button.get()) b->interactable = on;
}

void SetLabel(const engine::Ref<ui::Text>& widget, std::string value) {
  if (ui::Text* t = widget.get()) t->text = std::move(value);
}

}  // namespace

void LUD_PlayerSelection::Awake() {
  GameManager::Instance().InitializeGame();
  // Overrides any designer value; Start reports this scene to the ads manager and NextButton
  // records it as the session's start scene.
  CurrentScene = Scenes::PlayerSelection;
  AdsManager::ShowAds(PlacementNames::PlayerSelection);
}

void LUD_PlayerSelection::OnEnable() {
  // Subscribed only while enabled. OnDisable must remove the same object and method pair, and a
  // video that completes while disabled is not paid by this component.
  Vantrel::OnRewardedVideoCompleted().Add(this, &LUD_PlayerSelection::RewardedVideoCompleted);
}

void LUD_PlayerSelection::OnDisable() {
  Vantrel::OnRewardedVideoCompleted().Remove(this, &LUD_PlayerSelection::RewardedVideoCompleted);
}

void LUD_PlayerSelection::Start() {
  ShowCoins();
  FadeDuration = LUDSettings::GetFadeSpeed();
  // Read before GetPlayerInfo below, which decides by it whether locks apply at all.
  LockPlayers = LUDSettings::GetLockPlayers();

  LUDSettings::SetTotalPlayers(static_cast<int32_t>(Players.size()));
  // Must come before GetPlayerInfo: a coin-bought player without a record would be shown as
  // locked.
  CompletePlayerRecords(static_cast<int>(Players.size()));

  GetPlayerInfo();

  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);

  AdsManager::SceneLoadEvent(std::string(engine::ToName(CurrentScene)));

  // Asked once: a video that becomes available later is not offered on this visit.
  Vantrel* vt = Vantrel::Instance().get();
  // Without a Vantrel instance the button is hidden too.
  SetVisible(RewardedVideoButton, vt && vt->IsRewardedVideoAvailable());
}

// Redraws the current player from scratch. Each branch sets the widgets it depends on both ways,
// because the player shown before may have left them in another state.
void LUD_PlayerSelection::GetPlayerInfo() {
  const int32_t count = static_cast<int32_t>(Players.size());
  // With nobody to show, play and both arrows are disabled, and the indexing below is never
  // reached.
  if (count == 0) {
    engine::Log::Error("LUD_PlayerSelection has no Players to show");
    SetInteractable(SelectionUI.PlayLevel, false);
    SetInteractable(SelectionUI.PreviousPlayer, false);
    SetInteractable(SelectionUI.NextPlayer, false);
    return;
  }
  // Pulls a stray index back into range and keeps it in the field, so later calls use the same
  // player: with four players, 7 becomes 3 and -2 becomes 0.
  if (currentPlayer < 0 || currentPlayer >= count) currentPlayer = currentPlayer < 0 ? 0 : count - 1;
  const PlayerAttributes& player = Players[static_cast<size_t>(currentPlayer)];

  // The others are hidden first and the current one shown last, so an object shared by two entries
  // ends up visible.
  for (int32_t i = 0; i < count; ++i)
    if (i != currentPlayer) SetVisible(Players[static_cast<size_t>(i)].PlayerObject, false);
  SetVisible(player.PlayerObject, true);
  SetLabel(SelectionUI.PlayerName, player.PlayerName);

  const auto& bars = SelectionUI.AtrributeFillBars;
  // Attributes pair with bars by position, so the counts must match; otherwise the error is logged
  // and the bars keep their earlier fill. Values are on a scale of 100: 75 fills a bar to 0.75.
  if (player.Attributes.size() == bars.size()) {
    for (size_t i = 0; i < bars.size(); ++i)
      if (ui::Image* bar = bars[i].get()) bar->fillAmount = static_cast<float>(player.Attributes[i]) / 100.0f;
  } else {
    engine::Log::Error("Quanitity of UI attribute fillbars and Player # " + std::to_string(currentPlayer + 1) +
                       " atrributes do not match !");
  }

  // With LockPlayers off the unlock test is skipped and every player can be played.
  if (!LockPlayers || IsPlayerUnlocked()) {
    SetVisible(SelectionUI.PlayerInfoObject, false);
    SetVisible(SelectionUI.PurchaseButton, false);
    SetVisible(LockCanvas, false);
    SetInteractable(SelectionUI.PlayLevel, true);
  } else {
    SetVisible(SelectionUI.PlayerInfoObject, true);
    SetLabel(SelectionUI.PlayerInfoText, player.PlayerInfo);
    SetInteractable(SelectionUI.PlayLevel, false);
    if (player.PurchaseType == ItemPurchaseTypes::VirtualItem) {
      SetVisible(SelectionUI.PurchaseButton, true);
      SetVisible(LockCanvas, true);
      SetLabel(SelectionUI.PurchaseAmount, std::to_string(player.VirtualItemPrice));
    } else if (player.PurchaseType == ItemPurchaseTypes::LevelBased) {
      // Coins do not open a level-based player, so only the info text and the disabled play button
      // tell of the lock. Hiding these two clears what a coin-priced player seen before may have
      // left on.
      SetVisible(SelectionUI.PurchaseButton, false);
      SetVisible(LockCanvas, false);
    }
  }

  // With four players, index 0 disables the left arrow and index 3 the right one; a single player
  // disables both.
  SetInteractable(SelectionUI.PreviousPlayer, currentPlayer > 0);
  SetInteractable(SelectionUI.NextPlayer, currentPlayer < count - 1);
}

// Judges the current player by its own purchase type and ignores LockPlayers, which the caller
// tests first. An index out of range reads as locked.
bool LUD_PlayerSelection::IsPlayerUnlocked() const {
  if (currentPlayer < 0 || currentPlayer >= static_cast<int32_t>(Players.size())) return false;
  const PlayerAttributes& player = Players[static_cast<size_t>(currentPlayer)];
  const SaveData& save = *SaveData::Instance();
  switch (player.PurchaseType) {
    case ItemPurchaseTypes::None:
      return true;
    case ItemPurchaseTypes::LevelBased:
      // The required level itself is enough: with LevelRequired 5, a saved Level of 5 unlocks and
      // 4 does not.
      return save.Level >= player.LevelRequired;
    case ItemPurchaseTypes::VirtualItem:
      // The records are completed at start; a missing one reads as locked.
      return static_cast<size_t>(currentPlayer) < save.PlayersData.size() &&
             save.PlayersData[static_cast<size_t>(currentPlayer)].isUnlocked;
  }
  // Reached only by a value outside the listed types, which reads as locked.
  return false;
}

void LUD_PlayerSelection::SelectPrevious() {
  ButtonPressed();
  Select(currentPlayer - 1);
}

void LUD_PlayerSelection::SelectNext() {
  ButtonPressed();
  Select(currentPlayer + 1);
}

void LUD_PlayerSelection::Select(int32_t index) {
  // The arrows are disabled at the ends; a scripted call past them stays on the end.
  const int32_t last = static_cast<int32_t>(Players.size()) - 1;
  // With four players, -1 gives 0 and 4 gives 3. With none, last is -1 and the result is 0, never
  // a negative index.
  currentPlayer = index < 0 ? 0 : (index > last ? (last < 0 ? 0 : last) : index);
  GetPlayerInfo();
}

void LUD_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
  SaveData& save = *SaveData::Instance();
  const bool known = currentPlayer >= 0 && currentPlayer < static_cast<int32_t>(Players.size());
  if (purchaseType == ItemPurchaseTypes::VirtualItem && known) {
    const PlayerAttributes& player = Players[static_cast<size_t>(currentPlayer)];
    const int32_t price = player.VirtualItemPrice;
    // A balance equal to the price is enough: 500 coins pay for a price of 500, while 499 bring up
    // the alert.
    if (save.Coins < price) {
      // The sentence every screen uses, with the balance after the price.
      native::Alerts::Show({"Purchase Failed", NotEnoughCoinsMessage(price, save.Coins), "", nullptr, "Ok"});
    } else {
      // The coins and the unlock change in memory first, and the one save below writes them
      // together.
      save.Coins = SpendCoins(save.Coins, price);
      if (static_cast<size_t>(currentPlayer) < save.PlayersData.size())
        save.PlayersData[static_cast<size_t>(currentPlayer)].isUnlocked = true;
      if (GameManager::Instance().IsSFXControllerAvailable())
        LUD_SFXController::Instance()->PlaySingleSFX(SoundType::VirtualItemPurchased);
      native::Alerts::Show({"Player Unlocked", "You have unlocked " + player.PlayerName + ".", "", nullptr, "Ok"});
    }
  }
  // Reached after a refusal as well. The redraw reads the unlock flag just set, which removes the
  // purchase button and enables play.
  LUD_SaveLoad::SaveProgress();
  ShowCoins();
  GetPlayerInfo();
}

// The same purchase for callers that hold the type as text. An unknown name is logged and nothing
// is bought, saved or redrawn.
void LUD_PlayerSelection::PurchasePlayerNamed(const std::string& purchaseType) {
  std::optional<ItemPurchaseTypes> type = engine::FromName<ItemPurchaseTypes>(purchaseType);
  if (!type) {
    engine::Log::Error("PurchasePlayer: unknown purchase type '" + purchaseType + "'");
    return;
  }
  PurchasePlayer(*type);
}

// Only starts the video; the coins are added in RewardedVideoCompleted once the completion event
// arrives.
void LUD_PlayerSelection::WatchVideo() {
  if (Vantrel* vt = Vantrel::Instance().get())
    vt->ShowRewardedVideo();
  else
    SharedUtils::ShowWarning_LUD("Vantrel Instance Not Available !");
}

void LUD_PlayerSelection::RewardedVideoCompleted() {
  SaveData& save = *SaveData::Instance();
  // The record is updated before the label and the file, as both take the balance from it.
  save.Coins = EarnCoins(save.Coins, kVideoReward);
  ShowCoins();
  LUD_SaveLoad::SaveProgress();
}

void LUD_PlayerSelection::NextButton() {
  // A second tap, or a tap after BackButton, is dropped before the click sound.
  if (StartLoadNextScene) return;
  ButtonPressed();
  StartLoadNextScene = true;
  GameManager& gm = GameManager::Instance();
  // GameManager counts players from 1, so index 0 is stored as 1.
  gm.CurrentPlayer = currentPlayer + 1;
  gm.SessionStartScene = CurrentScene;
  MenuSceneChange(NextScene, EnableLoadingScreen, FadeDuration);
}

void LUD_PlayerSelection::BackButton() {
  if (StartLoadNextScene) return;
  ButtonPressed();
  StartLoadNextScene = true;
  // Survival mode goes back to the main menu; other modes return to PreviousScene.
  const bool survival = GameManager::Instance().CurrentGameMode == GameMode::SurvivalMode;
  FadeToScene(survival ? Scenes::MainMenu : PreviousScene, FadeDuration);
}

// Silent when no sound controller is available, so the buttons still work without one.
void LUD_PlayerSelection::ButtonPressed() {
  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}

void LUD_PlayerSelection::ShowCoins() { SetLabel(SelectionUI.CoinsAmount, std::to_string(SaveData::Instance()->Coins)); }
