/*
 * Runs the store as a menu scene creates it, from filling the item cards to taking coins, with a
 * template whose four items cover each kind of purchase. A tap on a card leads either to a
 * confirmation alert or to a refusal, and the coins are taken once the confirmation's action
 * button is pressed. The tests share the save record, the alert on show, the captured log and the
 * time scale, and read the outcome from these. Coins are set before the scene opens, because the
 * balance is written at creation. A last group checks the items in the shipped template itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScreen.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/session/LUD_Demo.h"
#include "gameplay/session/StorePowers.h"
#include "menus/LUD_StoreManager.h"
#include "menus/StoreOpener.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace menus_test;
using engine::LogLevel;
using native::AlertButton;
using native::Alerts;

namespace {

// The shipped store template in a scene of the test's own, beside the game hooks and a
// scene button's opener.
// The store's operations are tried on four items of every kind the store can hold (the
// shipped list sells only items for play): the bullets with their log line, two items for
// play and one priced in another currency.
Json StoreWithEveryKindOfItem() {
  Json tmpl = ShippedJson("Resources/Menus/Store.json");
  Json& store = tmpl["objects"][0];
  // These indexes lead to the children of Store/StorePanel/Box/Items, the path that ItemButton
  // uses below. If the template's layout changes, both have to change with it.
  Json& cards = store["children"][0]["children"][0]["children"][2]["children"];
  // A copy, not a reference: the array that holds the first card is emptied on the next line.
  const Json card = cards[0];
  cards = Json::array();
  for (int i = 1; i <= 4; ++i) {
    Json c = card;
    c["name"] = "Item" + std::to_string(i);
    cards.push_back(c);
  }
  struct Item {
    const char* name;
    const char* identifier;
    const char* currency;
    int price;
  };
  const Item items[] = {{"100 Bullets", "onehundred_bullets", "Coins", 500},
                        {"Shield", "shield", "Coins", 800},
                        {"Parachute", "parachute", "Coins", 1200},
                        {"Medal of Honour", "medal_of_honour", "Other", 5}};
  for (Json& c : store["components"])
    if (c["type"] == "LUD_StoreManager") {
      c["VirtualItems"] = Json::array();
      // Item i is tied to the card named Item(i + 1), so index 0 is the bullets on Item1 and index
      // 3 the medal on Item4. The tests rely on this order when they tap by index.
      for (int i = 0; i < 4; ++i)
        c["VirtualItems"].push_back({{"Name", items[i].name},
                                     {"Description", std::string("About ") + items[i].name},
                                     {"Identifier", items[i].identifier},
                                     {"Currency", items[i].currency},
                                     {"Price", items[i].price},
                                     {"Icon", "Menus/Store/Item" + std::to_string(i + 1)},
                                     {"ItemButton", "Store/StorePanel/Box/Items/Item" + std::to_string(i + 1)}});
    }
  return tmpl;
}

class StoreTest : public MenuTest {
 protected:
  // The changed template has to be written before a scene opens, since kScene names it as a
  // template and would otherwise bring in the shipped items.
  StoreTest() { WriteResource("Menus/Store", StoreWithEveryKindOfItem().dump()); }

  static constexpr const char* kScene = R"({"objects": [
      {"template": "Menus/Store"},
      {"name": "Hooks", "components": [{"type": "LUD_Demo"}]},
      {"name": "StoreButton", "components": [{"type": "StoreOpener"}]}]})";

  LUD_StoreManager* OpenMenu(int coins) {
    // Set before the scene opens, so that the balance text made at creation already shows these
    // coins.
    Save().Coins = coins;
    Open("Menu", Json::parse(kScene));
    return LUD_StoreManager::Instance().get();
  }
  // The store opened over the menu, as its button does.
  LUD_StoreManager* Shop(int coins) {
    // Passing false leaves the time scale alone; true would slow it to 0.01.
    OpenMenu(coins)->OpenStore(false);
    return store();
  }
  // A tap on an item's button (only a shown panel takes one).
  void Tap(int i) { store()->VirtualItems.at(static_cast<size_t>(i)).ItemButton->Press(); }
  static std::string TextOf(engine::GameObject& o, const char* child) { return o.Find(child)->GetComponent<ui::Text>()->text; }
  std::string Balance() { return store()->Coins->text; }
  bool PanelShown() { return store()->StorePanel->activeInHierarchy(); }
  static LUD_StoreManager* store() { return LUD_StoreManager::Instance().get(); }
};

TEST_F(StoreTest, CreationHidesThePanelAndFillsTheItemButtons) {
  ASSERT_NE(OpenMenu(1234), nullptr);
  EXPECT_FALSE(PanelShown());
  // The store sits in the persistent scene, not in the menu that brought it, which is why it is
  // still there after a scene change.
  EXPECT_EQ(store()->gameObject().scene(), &world->persistentScene());
  EXPECT_EQ(Balance(), "1234");
  struct Shown {
    const char* name;
    const char* price;
    const char* icon;
  };
  const Shown expected[] = {{"100 Bullets", "500", "Menus/Store/Item1"},
                            {"Shield", "800", "Menus/Store/Item2"},
                            {"Parachute", "1200", "Menus/Store/Item3"},
                            {"Medal of Honour", "5", "Menus/Store/Item4"}};
  ASSERT_EQ(store()->VirtualItems.size(), 4u);
  EXPECT_EQ(store()->VirtualItems[0].Identifier, "onehundred_bullets");
  EXPECT_EQ(store()->VirtualItems[3].Currency, TolvarInteractive::Shared::CurrencyTypes::Other);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::GameObject& button = store()->VirtualItems[static_cast<size_t>(i)].ItemButton->gameObject();
    EXPECT_EQ(TextOf(button, "Name"), expected[i].name);
    EXPECT_EQ(TextOf(button, "Price"), expected[i].price);
    EXPECT_EQ(button.Find("Icon")->GetComponent<ui::Image>()->sprite, expected[i].icon);
    EXPECT_FALSE(store()->VirtualItems[static_cast<size_t>(i)].Description.empty());
  }
}

TEST_F(StoreTest, ItemButtonsLoseTheirOldActionsAndBuyTheirOwnItem) {
  // A designer's leftover binding on the first item: the store replaces it.
  Json tmpl = StoreWithEveryKindOfItem();
  Json& item1 = tmpl["objects"][0]["children"][0]["children"][0]["children"][2]["children"][0];
  // Guards the index path above: if the layout moves, the test stops here and doesn't put the
  // binding on some other object.
  ASSERT_EQ(item1["name"], "Item1");
  for (Json& c : item1["components"])
    if (c["type"] == "Button")
      c["onClick"] = {{{"target", "Store"}, {"component", "LUD_StoreManager"}, {"method", "OpenStore"}, {"arg", true}}};
  WriteResource("Menus/Store", tmpl.dump());
  Shop(1000);
  // The leftover binding would call OpenStore(true) and slow the game to 0.01, so an unchanged
  // time scale shows that it didn't run.
  const float scale = engine::Time::timeScale();
  Tap(0);
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), scale);
  EXPECT_EQ(AlertShown(), "Confirm your purchase | Do you want to buy 100 Bullets for 500 Coins?");
  // Exactly one listener is left, the store's own. Two would mean that the purchase was added to
  // the old binding and did not replace it.
  EXPECT_EQ(store()->VirtualItems[0].ItemButton->onClick.listenerCount(), 1u);
}

TEST_F(StoreTest, ConfirmedPurchaseTakesThePriceAndSaves) {
  Shop(1000);
  Tap(0);
  const native::AlertDialog* confirm = Alerts::Current();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->title, "Confirm your purchase");
  EXPECT_EQ(confirm->message, "Do you want to buy 100 Bullets for 500 Coins?");
  EXPECT_EQ(confirm->actionText, "Purchase");
  EXPECT_EQ(confirm->cancelText, "Cancel");
  EXPECT_EQ(SaveData::Instance()->Coins, 1000);  // nothing before the confirmation
  ASSERT_TRUE(Alerts::Press(AlertButton::Action));

  // The price has to come off in three places: the record in memory, the file on disk and the
  // balance on the panel, each 1000 - 500 = 500.
  EXPECT_EQ(SaveData::Instance()->Coins, 500);
  EXPECT_EQ(SavedFile()["Coins"], 500);
  EXPECT_EQ(Balance(), "500");
  EXPECT_EQ(engine::Log::Count("One Hundred Bullets"), 1);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "One Hundred Bullets"));
  EXPECT_EQ(AlertShown(), "Item Purchased | 100 Bullets Added to Your Inventory !");
  // The receipt has a cancel button alone, labelled Ok, so it is closed with Cancel although
  // nothing is being cancelled.
  EXPECT_EQ(Alerts::Current()->cancelText, "Ok");
  EXPECT_TRUE(Alerts::Current()->actionText.empty());
  ASSERT_TRUE(Alerts::Press(AlertButton::Cancel));

  // Another item: no bullets line this time; the balance may reach exactly 0.
  Save().Coins = 800;
  Tap(1);
  ASSERT_TRUE(Alerts::Press(AlertButton::Action));
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
  EXPECT_EQ(engine::Log::Count("One Hundred Bullets"), 1);
  EXPECT_EQ(AlertShown(), "Item Purchased | Shield Added to Your Inventory !");
}

TEST_F(StoreTest, CancelLeavesTheCoinsAndKeepsThePendingItem) {
  Shop(1000);
  Tap(1);
  ASSERT_TRUE(Alerts::Press(AlertButton::Cancel));
  EXPECT_EQ(Alerts::Current(), nullptr);
  EXPECT_EQ(SaveData::Instance()->Coins, 1000);
  // Cancelling doesn't clear the choice: the index and identifier of the tapped item remain in the
  // store. Coins are taken by a confirmation, not by the choice being set.
  EXPECT_EQ(store()->tempID, 1);
  EXPECT_EQ(store()->tempIdentifer, "shield");
  EXPECT_FALSE(engine::Log::Contains("One Hundred Bullets"));
}

struct RefusalCase {
  const char* name;
  int coins;
  int item;
  const char* alert;
};
// GoogleTest finds this function by the argument's type, so it has to stand in the same namespace
// as the struct. A failing case is then reported by its name and not as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Joins the store fixture with the parameter interface, so each case starts with a fixture of its
// own and can call GetParam.
class StoreRefusalTest : public StoreTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(StoreRefusalTest, RefusedWithADismissAlertAndNothingTaken) {
  const RefusalCase& c = GetParam();
  Shop(c.coins);
  Tap(c.item);
  EXPECT_EQ(AlertShown(), c.alert);
  EXPECT_TRUE(Alerts::Current()->actionText.empty());
  EXPECT_EQ(Alerts::Current()->cancelText, "Ok");
  EXPECT_TRUE(store()->tempIdentifer.empty());  // nothing pending
  ASSERT_TRUE(Alerts::Press(AlertButton::Cancel));
  // Calls the purchase directly, as a confirmation would. With no item pending it must return
  // without taking coins and without raising an alert.
  store()->PurchaseVirtualItem();  // a stray confirmation buys nothing
  EXPECT_EQ(SaveData::Instance()->Coins, c.coins);
  EXPECT_EQ(Alerts::Current(), nullptr);
}
// The first case is one coin below the price of 800, the nearest balance that is still refused. A
// negative balance is reported as it stands. The last case has far more coins than the price of 5,
// yet is refused because the item is priced in the other currency, and its message gives no
// amounts.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreRefusalTest,
    testing::Values(RefusalCase{"OneCoinShort", 799, 1,
                                "Cannot Purchase | You don't have enough Coins. You need 800 coins to buy this item. "
                                "You have 799."},
                    RefusalCase{"NegativeBalance", -5, 0,
                                "Cannot Purchase | You don't have enough Coins. You need 500 coins to buy this item. "
                                "You have -5."},
                    RefusalCase{"OtherCurrencyWithPlentyOfCoins", 2000000000, 3,
                                "Cannot Purchase | You don't have enough Other."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, OpeningWithStopTimeSlowsTheGameAndClosingRestoresIt) {
  OpenMenu(0);
  store()->OpenStore(true);
  EXPECT_TRUE(PanelShown());
  // The game is slowed to a hundredth rather than stopped: the time scale stays above zero.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  Save().Coins = 77;  // a reward while it was open
  store()->CloseStore();
  EXPECT_FALSE(PanelShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // The balance was 0 when the store opened, so 77 shows that the text is brought up to date by
  // the time the store has closed.
  EXPECT_EQ(Balance(), "77");
}

TEST_F(StoreTest, TheGameHookOpensItWithoutTouchingTime) {
  OpenMenu(5);
  // Half speed is neither the normal 1 nor the store's 0.01, so a change in either direction would
  // be noticed.
  engine::Time::SetTimeScale(0.5f);
  Find("Hooks")->GetComponent<LUD_Demo>()->OpenStore();
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(engine::Log::Contains("StoreManager Instace not found !"));
}

TEST_F(StoreTest, ASceneButtonOpensTheStoreOfAnEarlierScene) {
  OpenMenu(5);
  // This scene has an opener but no store, so the one found below can only be the store that the
  // first scene left in the persistent scene.
  Open("Levels", Json::parse(R"({"objects": [{"name": "StoreButton", "components": [{"type": "StoreOpener"}]}]})"));
  ASSERT_NE(store(), nullptr);
  Find("StoreButton")->GetComponent<StoreOpener>()->Open();
  EXPECT_TRUE(PanelShown());
  // The scene button opens the store with the slow-down, unlike the game hook, which leaves the
  // time scale as it was.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
}

TEST_F(StoreTest, WithoutAStoreTheOpenerOnlyWarns) {
  // No menu is opened first, so there is no store for the opener to find. It must log the warning
  // and leave time running at 1.
  Open("Levels", Json::parse(R"({"objects": [{"name": "StoreButton", "components": [{"type": "StoreOpener"}]}]})"));
  Find("StoreButton")->GetComponent<StoreOpener>()->Open();
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "StoreManager Instace not found !"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StoreTest, ASecondStoreIsDestroyedAtCreation) {
  LUD_StoreManager* first = OpenMenu(10);
  // Opened before the second store arrives: creating a store hides its panel, so a panel that is
  // still shown proves that the first one was left alone.
  first->OpenStore(false);
  Open("Menu", Json::parse(kScene));  // the same scene again brings its own store
  Frame();
  EXPECT_EQ(store(), first);
  EXPECT_EQ(world->FindObjectsOfType<LUD_StoreManager>(true).size(), 1u);
  EXPECT_TRUE(PanelShown());  // the survivor was not re-initialised by the newcomer
  // With 10 coins the tap ends in a refusal, which is enough to show that the button still reaches
  // the surviving store and its first item.
  Tap(0);  // the survivor's buttons still buy
  EXPECT_EQ(AlertShown(),
            "Cannot Purchase | You don't have enough Coins. You need 500 coins to buy this item. You have 10.");
}

// The shipped store sells only items a player can see at work in play, for coins.
TEST(ShippedStoreTest, EveryItemSoldHasAUseInPlay) {
  const Json tmpl = ShippedJson("Resources/Menus/Store.json");
  // Points into tmpl, which therefore has to outlive it; it stays null if the template has no
  // store component.
  const Json* items = nullptr;
  for (const Json& c : tmpl["objects"][0]["components"])
    if (c["type"] == "LUD_StoreManager") items = &c["VirtualItems"];
  ASSERT_NE(items, nullptr);
  ASSERT_FALSE(items->empty());
  for (const Json& item : *items) {
    SCOPED_TRACE(item["Name"].get<std::string>());
    // An item must be known to StorePowers, or a player could pay for something that play doesn't
    // react to.
    EXPECT_TRUE(TolvarInteractive::Ludora::GameController::StorePowers::IsPower(item["Identifier"].get<std::string>()));
    EXPECT_EQ(item["Currency"], "Coins");
  }
}

// An item for play is bought once: its card says so from then on, after a restart too,
// and a second purchase is refused without taking coins.
TEST_F(StoreTest, AnItemForPlayIsBoughtOnceAndShowsOwned) {
  Shop(5000);
  Tap(1);  // the shield
  // The first press confirms the purchase and the second closes the receipt. An alert left open
  // here would still be current when the next one is checked. The balance is then 5000 - 800 =
  // 4200.
  ASSERT_TRUE(Alerts::Press(AlertButton::Action));
  ASSERT_TRUE(Alerts::Press(AlertButton::Cancel));
  EXPECT_EQ(SaveData::Instance()->Coins, 4200);
  // Asks store() anew on each call, because the world is replaced further down and a pointer taken
  // now would belong to the old store.
  auto priceOf = [&](int i) {
    return TextOf(store()->VirtualItems.at(static_cast<size_t>(i)).ItemButton->gameObject(), "Price");
  };
  EXPECT_EQ(priceOf(1), "OWNED");
  EXPECT_EQ(priceOf(2), "1200");
  EXPECT_TRUE(TolvarInteractive::Ludora::GameController::StorePowers::Owned("shield"));

  MakeWorld();  // a restart
  Shop(4200);
  EXPECT_EQ(priceOf(1), "OWNED");
  // An owned item is turned away before the confirmation, so the notice is the first alert, and
  // closing it leaves none behind.
  Tap(1);
  EXPECT_EQ(AlertShown(), "Already Yours | You own the Shield. It works once in every try of a level.");
  ASSERT_TRUE(Alerts::Press(AlertButton::Cancel));
  EXPECT_EQ(Alerts::Current(), nullptr);
  EXPECT_EQ(SaveData::Instance()->Coins, 4200);
  // The bullets have no use in play: bought as often as paid for, as the store always did.
  Tap(0);
  ASSERT_TRUE(Alerts::Press(AlertButton::Action));
  // The bullets' card keeps its price after a purchase, where the shield's changed to OWNED.
  EXPECT_EQ(priceOf(0), "500");
}

}  // namespace
