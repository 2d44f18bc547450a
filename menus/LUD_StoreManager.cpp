/*
 * Sells the listed items for coins held in SaveData, from a panel that outlives the scene that
 * made it. Awake claims the single instance and Initialize wires the item buttons. A click runs
 * QueuePurchaseVirtualItem, which refuses owned or unaffordable items and otherwise leaves the
 * choice in the temp fields while an alert asks for confirmation. Confirming runs
 * PurchaseVirtualItem, which reads those fields back, takes the coins, marks the item owned and
 * saves.
 */
#include "menus/LUD_StoreManager.h"

#include <string>

#include "audio/LUD_SFXController.h"
#include "core/FirstInstance.h"
#include "core/LUDSettings.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/StorePowers.h"
#include "menus/Coins.h"
#include "menus/CoinsWording.h"
#include "native/Alerts.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "ui/Image.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::StorePowers;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Ludora::SpendCoins;
using TolvarInteractive::Shared::ClaimFirstInstance;
using TolvarInteractive::Shared::ReleaseFirstInstance;
using TolvarInteractive::Shared::SoundType;

// Hands out the slot itself, not a copy, so Awake can claim it and OnDestroy can release it. Its
// get() can be null, so callers check it first.
engine::Ref<LUD_StoreManager>& LUD_StoreManager::Instance() {
  return TolvarInteractive::Shared::FirstInstanceOf<LUD_StoreManager>();
}

namespace {
// Null when either the child or its component is absent, which lets a card leave out its name,
// price or icon.
template <class W>
W* ChildWidget(engine::GameObject& parent, std::string_view name) {
  engine::GameObject* child = parent.Find(name);
  return child ? child->GetComponent<W>() : nullptr;
}
}  // namespace

// A copy that loses the claim returns before it is made persistent or binds buttons, so the first
// instance's panel and bindings stay as they are.
void LUD_StoreManager::Awake() {
  if (!ClaimFirstInstance(Instance(), *this)) return;
  engine::DontDestroyOnLoad(&gameObject());
  Initialize();
}

void LUD_StoreManager::OnDestroy() {
  ReleaseFirstInstance(Instance(), *this);
}

void LUD_StoreManager::Initialize() {
  if (engine::GameObject* panel = StorePanel.get()) panel->SetActive(false);
  UpdateCoins();
  // An item without a button is logged and skipped; the items after it are still bound.
  for (size_t i = 0; i < VirtualItems.size(); ++i) {
    const VirtualItem& item = VirtualItems[i];
    ui::Button* button = item.ItemButton.get();
    if (!button) {
      engine::Log::Warning("Store item '" + item.Name + "' has no ItemButton");
      continue;
    }
    engine::GameObject& o = button->gameObject();
    if (auto* t = ChildWidget<ui::Text>(o, "Name")) t->text = item.Name;
    ShowPrice(item);
    if (auto* icon = ChildWidget<ui::Image>(o, "Icon")) icon->sprite = item.Icon;
    // The button buys this item and nothing else, whatever it was bound to before.
    button->onClick.bindings().clear();
    button->onClick.RemoveAllListeners();
    // The listener holds a Ref and an index instead of pointers to the store and the item. A click
    // that finds no store does nothing, and the item is looked up afresh at click time.
    engine::Ref<LUD_StoreManager> self(this);
    const int id = static_cast<int>(i);
    button->onClick.AddListener([self, id] {
      if (LUD_StoreManager* store = self.get()) store->QueuePurchaseVirtualItem(id);
    });
  }
}

// The balance is refreshed before the panel appears, because coins may have changed since the
// store was last open.
void LUD_StoreManager::OpenStore(bool StopTime) {
  UpdateCoins();
  if (engine::GameObject* panel = StorePanel.get()) panel->SetActive(true);
  ButtonPressed();
  if (StopTime) engine::Time::SetTimeScale(LUDSettings::GetPauseTimeScale());
}

// Sets the default time scale however the store was opened: the StopTime flag of OpenStore is not
// remembered.
void LUD_StoreManager::CloseStore() {
  UpdateCoins();
  if (engine::GameObject* panel = StorePanel.get()) panel->SetActive(false);
  engine::Time::SetTimeScale(LUDSettings::GetDefaultTimeScale());
  ButtonPressed();
}

// Ownership is tested before the balance, so an owner who is short of coins is told the item is
// already theirs. No coins move here.
void LUD_StoreManager::QueuePurchaseVirtualItem(int id) {
  if (id < 0 || static_cast<size_t>(id) >= VirtualItems.size()) {
    engine::Log::Error("Store item " + std::to_string(id) + " does not exist");
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
  // An item for play is bought once; a second purchase would buy nothing.
  if (StorePowers::Owned(item.Identifier)) {
    ShowDismissPrompt("Already Yours", "You own the " + item.Name + ". It works once in every try of a level.");
    return;
  }
  if (!CurrencyCheck(item.Price, item.Currency)) {
    std::string message = "You don't have enough " + engine::NameOrValue(item.Currency) + ".";
    // Coins are what the player can earn: name the price and the balance, as every screen does.
    if (item.Currency == CurrencyTypes::Coins)
      message += " " + TolvarInteractive::Ludora::NotEnoughCoinsMessage(item.Price, SaveData::Instance()->Coins);
    ShowDismissPrompt("Cannot Purchase", message);
    return;
  }
  // The alert's callback carries no arguments, so the index waits here for PurchaseVirtualItem.
  tempID = id;
  ShowItemPurchasePrompt(item.Name, std::to_string(item.Price), item.Identifier, item.Currency);
}

// A balance equal to the price is enough: 100 coins buy an item at 100, 99 do not. Another
// currency fails whatever the amount.
bool LUD_StoreManager::CurrencyCheck(int amount, CurrencyTypes currency) const {
  return currency == CurrencyTypes::Coins && SaveData::Instance()->Coins >= amount;
}

// Stores the identifier and currency, then asks. The purchase happens in the alert's callback, not
// before this returns; Cancel has no callback, so declining leaves coins and ownership untouched.
void LUD_StoreManager::ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                              const std::string& identifier, CurrencyTypes currency) {
  tempIdentifer = identifier;
  tempCurrency = currency;
  engine::Ref<LUD_StoreManager> self(this);
  native::Alerts::Show({"Confirm your purchase",
                        "Do you want to buy " + itemName + " for " + itemPrice + " " + engine::NameOrValue(currency) +
                            "?",
                        "Purchase",
                        [self] {
                          if (LUD_StoreManager* store = self.get()) store->PurchaseVirtualItem();
                        },
                        "Cancel"});
}

// Relies on tempID and tempIdentifer describing the same item, as QueuePurchaseVirtualItem sets
// them. The index is checked again because the list is public and the answer comes later than the
// question.
void LUD_StoreManager::PurchaseVirtualItem() {
  if (tempIdentifer.empty()) return;
  if (tempID < 0 || static_cast<size_t>(tempID) >= VirtualItems.size()) {
    engine::Log::Error("Store item " + std::to_string(tempID) + " does not exist");
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<size_t>(tempID)];
  SaveData& save = *SaveData::Instance();
  save.Coins = SpendCoins(save.Coins, item.Price);
  if (tempIdentifer == "onehundred_bullets") engine::Log::Info("One Hundred Bullets");
  // The store keeps no inventory; the items for play are kept where the game reads them.
  StorePowers::SetOwned(tempIdentifer);
  // Must follow SetOwned, since ShowPrice asks StorePowers whether to write the price or
  // OwnedText.
  ShowPrice(item);
  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance()->PlaySingleSFX(SoundType::VirtualItemPurchased);
  // Saved once the coins are deducted and the ownership is set, so the save does not catch the
  // purchase half done.
  LUD_SaveLoad::SaveProgress();
  ShowDismissPrompt("Item Purchased", item.Name + " Added to Your Inventory !");
  UpdateCoins();
}

void LUD_StoreManager::ShowPrice(const VirtualItem& item) {
  ui::Button* button = item.ItemButton.get();
  if (!button) return;
  if (auto* t = ChildWidget<ui::Text>(button->gameObject(), "Price"))
    t->text = StorePowers::Owned(item.Identifier) ? OwnedText : std::to_string(item.Price);
}

// Passes no action with the alert, so dismissing it changes nothing in the store.
void LUD_StoreManager::ShowDismissPrompt(const std::string& title, const std::string& message) {
  native::Alerts::Show({title, message, "", nullptr, "Ok"});
}

// The label does not follow the balance by itself; code that changes the coins while the panel is
// open has to call this.
void LUD_StoreManager::UpdateCoins() {
  if (ui::Text* t = Coins.get()) t->text = std::to_string(SaveData::Instance()->Coins);
}

void LUD_StoreManager::ButtonPressed() {
  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}
