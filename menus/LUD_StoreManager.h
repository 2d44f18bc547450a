// The coin store: a panel, reachable from any scene, that sells designer-defined items
// for coins after a confirmation alert. One instance lives for the whole run (a later
// scene's copy removes itself at creation); it records the coin deduction and keeps no
// inventory itself. The items with a use in play (StorePowers: shield, parachute) are
// bought once: the purchase marks them owned where the game reads them, the card then
// says OwnedText, and a second purchase is refused.
//
// Template: Resources/Menus/Store.json (its own canvas, above the scenes'). A scene opens
// it with StoreOpener (the instance may come from an earlier scene); the game hooks open
// it by name, OpenStore(false), so the level goes on behind it.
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

class LUD_StoreManager : public engine::Component {
  ENGINE_COMPONENT(LUD_StoreManager)
 public:
  using CurrencyTypes = TolvarInteractive::Shared::CurrencyTypes;

  // One item on sale. Its button's children "Name", "Price" and "Icon" show it.
  struct VirtualItem {
    std::string Name;
    std::string Description;  // not shown by the store
    std::string Identifier;
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int32_t Price = 0;
    std::string Icon;  // resource path of a picture
    engine::Ref<ui::Button> ItemButton;

    template <class V>
    void VisitFields(V& v) {
      v("Name", Name);
      v("Description", Description);
      v("Identifier", Identifier);
      v("Currency", Currency);
      v("Price", Price);
      v("Icon", Icon);
      v("ItemButton", ItemButton);
    }
  };

  static engine::Ref<LUD_StoreManager>& Instance();

  std::vector<VirtualItem> VirtualItems;
  engine::Ref<engine::GameObject> StorePanel;
  engine::Ref<ui::Text> Coins;
  // The pending purchase; kept after a purchase or a cancel.
  int32_t tempID = 0;
  std::string tempIdentifer;
  CurrencyTypes tempCurrency = CurrencyTypes::Coins;
  // Shown in place of the price of an item for play the player owns (bought once).
  std::string OwnedText = "OWNED";

  void Awake() override;
  void OnDestroy() override;

  // Hides the panel, shows the balance and binds each item's button to its purchase.
  void Initialize();
  // Shows the panel; with StopTime the game slows to the settings' pause time scale.
  void OpenStore(bool StopTime);
  void CloseStore();
  void QueuePurchaseVirtualItem(int id);
  // Only coins buy, and only a balance that covers the amount.
  bool CurrencyCheck(int amount, CurrencyTypes currency) const;
  void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                              const std::string& identifier, CurrencyTypes currency);
  // The confirmed purchase of item tempID.
  void PurchaseVirtualItem();
  void ShowDismissPrompt(const std::string& title, const std::string& message);
  void UpdateCoins();
  void ButtonPressed();

  template <class V>
  void VisitFields(V& v) {
    v("VirtualItems", VirtualItems);
    v("StorePanel", StorePanel);
    v("Coins", Coins);
    v("tempID", tempID);
    v("tempIdentifer", tempIdentifer);
    v("tempCurrency", tempCurrency);
    v("OwnedText", OwnedText);
  }
  static void VisitMethods(engine::MethodTable<LUD_StoreManager>& m) {
    m("Initialize", &LUD_StoreManager::Initialize);
    m("OpenStore", &LUD_StoreManager::OpenStore);
    m("CloseStore", &LUD_StoreManager::CloseStore);
    m("QueuePurchaseVirtualItem", &LUD_StoreManager::QueuePurchaseVirtualItem);
    m("PurchaseVirtualItem", &LUD_StoreManager::PurchaseVirtualItem);
    m("UpdateCoins", &LUD_StoreManager::UpdateCoins);
    m("ButtonPressed", &LUD_StoreManager::ButtonPressed);
  }

 private:
  // The item's price, or OwnedText once an item for play is the player's.
  void ShowPrice(const VirtualItem& item);
};
