/*
 * Opens the shipped character selection scene over a prepared save, steps through the characters
 * and checks the widgets, the coins, the unlock records and the scene changes that follow. Save
 * values, settings and edits to the scene JSON go in before OpenScreen, since the screen completes
 * the records and shows the balance and locks as it opens. After that the tests call the
 * LUD_PlayerSelection component directly, or press and tap the real buttons where the scene's own
 * wiring matters. Results are compared both in memory and in the saved file. The last suite calls
 * CompletePlayerRecords with no screen at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MenuScreen.h"
#include "ads/TestNetwork.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "mediation/Vantrel.h"
#include "menus/LUD_PlayerSelection.h"
#include "menus/PlayerRecords.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using namespace menus_test;
using TolvarInteractive::Ludora::CompletePlayerRecords;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::Scenes;
using TolvarInteractive::Vantrel::Vantrel;

namespace {

// The shipped screen (three characters: free, level 2, 300 coins), adjusted per test.
class PlayerSelectionTest : public MenuTest {
 protected:
  PlayerSelectionTest() {
    // Records every scene that becomes active, in order, so a test can check the whole route and
    // not just where it ended.
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
    // The places the screen's buttons can lead to, each with one inert object, so a scene change
    // can finish without the real screens adding behaviour of their own.
    for (const char* name : {"MainMenu", "LevelSelection", "LoadingScreen", "GamePlay"})
      WriteScene(name, R"({"objects": [{"name": "Stand-in"}]})");
  }
  static Json Scene() { return ShippedJson("scenes/PlayerSelection.json"); }
  // Returns a reference into the caller's scene, so edits made through it reach OpenScreen as long
  // as they come first. Only the object's first component is returned, so the selection component
  // has to stay first in its list. A missing object throws, which fails the test at once instead
  // of letting it edit nothing.
  static Json& Selection(Json& scene) {
    for (Json& o : scene["objects"])
      if (o["name"] == "PlayerSelection") return o["components"][0];
    throw std::runtime_error("no PlayerSelection object");
  }
  LUD_PlayerSelection* OpenScreen(const Json& scene) {
    Open("PlayerSelection", scene);
    // Opening the screen is a scene change too. Clearing here leaves only the changes the test
    // itself causes, so BackTest can expect a list of exactly one name.
    scenes.clear();
    return world->FindObjectOfType<LUD_PlayerSelection>();
  }
  std::string Text(std::string_view path) {
    engine::GameObject* o = Find(path);
    ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
    // A missing object or Text gives a marker instead of a null access, so a wrong path shows up
    // as a readable mismatch.
    return t ? t->text : "<none>";
  }
  // Fill amounts of the three attribute bars in order. There is no null check, so the screen must
  // be open and all three bars present.
  std::vector<float> Bars() {
    std::vector<float> out;
    for (int i = 1; i <= 3; ++i)
      out.push_back(Find("Canvas/InfoPanel/Attribute" + std::to_string(i) + "/Fill")->GetComponent<ui::Image>()->fillAmount);
    return out;
  }
  // Long enough for a faded change with the shipped fade speed (1.5 s each way).
  void Settle() { RunFor(4.0); }

  // Names of the scenes activated since the last OpenScreen, oldest first.
  std::vector<std::string> scenes;
};

TEST_F(PlayerSelectionTest, StartShowsTheFirstCharacterAndCompletesTheRecords) {
  Save().Coins = 42;
  auto* ps = OpenScreen(Scene());
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->currentPlayer, 0);
  EXPECT_EQ(LUDSettings::GetTotalPlayers(), 3);
  EXPECT_FLOAT_EQ(ps->FadeDuration, LUDSettings::GetFadeSpeed());
  // An empty save gains one record per character, with the first one unlocked so that there is a
  // character to play.
  EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Text("Canvas/CoinBalance/CoinsAmount"), "42");
  EXPECT_EQ(Text("Canvas/InfoPanel/PlayerName"), "Trooper");
  EXPECT_TRUE(Shown("Canvas/PortraitPanel/Trooper1"));
  EXPECT_FALSE(Shown("Canvas/PortraitPanel/Trooper2"));
  EXPECT_FALSE(Shown("Canvas/PortraitPanel/Trooper3"));
  EXPECT_FALSE(Interactable("Canvas/PreviousPlayer"));
  EXPECT_TRUE(Interactable("Canvas/NextPlayer"));
  EXPECT_TRUE(Interactable("Canvas/NextButton"));
  EXPECT_FALSE(Shown("Canvas/InfoPanel/PurchaseButton"));
  EXPECT_FALSE(Shown("Canvas/RewardedVideoButton"));  // no mediation controller in this world
  // Kept to compare with the third character's bars below, which shows that the bars follow the
  // selection.
  const std::vector<float> first = Bars();
  EXPECT_FLOAT_EQ(first[0], 0.60f);

  // Two steps move the index from 0 to 2, the last of three, where the next arrow must go dead and
  // the previous one come alive.
  ps->SelectNext();
  ps->SelectNext();
  EXPECT_EQ(Text("Canvas/InfoPanel/PlayerName"), "Paratrooper");
  EXPECT_TRUE(Shown("Canvas/PortraitPanel/Trooper3"));
  EXPECT_FALSE(Shown("Canvas/PortraitPanel/Trooper1"));
  EXPECT_TRUE(Interactable("Canvas/PreviousPlayer"));
  EXPECT_FALSE(Interactable("Canvas/NextPlayer"));
  EXPECT_NE(Bars(), first);
  ps->SelectNext();  // past the end: stays on the last
  EXPECT_EQ(ps->currentPlayer, 2);
  // Errors about picture resources are tolerated here and any other error fails the test.
  // ADD_FAILURE does not stop the loop, so all of them are listed.
  for (const auto& e : Errors())
    if (e.find("Picture resource") == std::string::npos) ADD_FAILURE() << e;
}

struct SelectionLevelCase {
  const char* name;
  int level;
  bool unlocked;
};
// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of the struct's raw bytes.
void PrintTo(const SelectionLevelCase& c, std::ostream* os) { *os << c.name; }

class LevelBasedTest : public PlayerSelectionTest, public testing::WithParamInterface<SelectionLevelCase> {};

TEST_P(LevelBasedTest, LockedBelowTheRequiredLevelAndOpenFromIt) {
  Json scene = Scene();
  // Index 1 is the second character, one SelectNext away. The limit is raised from the shipped 2
  // to 5 to leave room for cases on both sides of it.
  Selection(scene)["Players"][1]["LevelRequired"] = 5;
  Save().Level = GetParam().level;
  auto* ps = OpenScreen(scene);
  ps->SelectNext();
  EXPECT_EQ(ps->IsPlayerUnlocked(), GetParam().unlocked);
  EXPECT_EQ(Interactable("Canvas/NextButton"), GetParam().unlocked);
  EXPECT_EQ(Shown("Canvas/PortraitPanel/PlayerInfoObject"), !GetParam().unlocked);
  EXPECT_FALSE(Shown("Canvas/InfoPanel/PurchaseButton"));  // a level, not coins, opens it
  EXPECT_FALSE(Shown("Canvas/PortraitPanel/LockCanvas"));
  // The text still says level 2 although the limit is now 5: it comes from the scene's data and is
  // not built from LevelRequired. Whoever changes the one must change the other.
  if (!GetParam().unlocked) {
    EXPECT_EQ(Text("Canvas/PortraitPanel/PlayerInfoObject/PlayerInfoText"), "Reach level 2 to unlock");
  }
}
// Level 4 is one short of 5 and stays locked, while level 5 itself opens, so the comparison
// includes the limit. A negative level must count as too low.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBasedTest,
                         testing::Values(SelectionLevelCase{"Level4", 4, false}, SelectionLevelCase{"Level5", 5, true},
                                         SelectionLevelCase{"Level9", 9, true}, SelectionLevelCase{"NegativeLevel", -3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One purchase of the 300 coin character: the balance before, whether it succeeds, the balance
// after, and the alert written as title, bar, message.
struct CoinCase {
  const char* name;
  int coins;
  bool bought;
  int coinsAfter;
  const char* alert;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class CoinPurchaseTest : public PlayerSelectionTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(CoinPurchaseTest, ThePriceUnlocksForGoodOrNothingChanges) {
  const CoinCase& c = GetParam();
  Save().Coins = c.coins;
  auto* ps = OpenScreen(Scene());
  ps->SelectNext();
  ps->SelectNext();
  ASSERT_TRUE(Shown("Canvas/InfoPanel/PurchaseButton"));
  ASSERT_TRUE(Shown("Canvas/PortraitPanel/LockCanvas"));
  EXPECT_EQ(Text("Canvas/InfoPanel/PurchaseButton/PurchaseAmount"), "300");
  Find("Canvas/InfoPanel/PurchaseButton")->GetComponent<ui::Button>()->Press();  // the shipped binding

  EXPECT_EQ(AlertShown(), c.alert);
  // The alert has a single button, labelled through the cancel text with no action text, which is
  // why it is dismissed with Cancel below.
  EXPECT_EQ(native::Alerts::Current()->cancelText, "Ok");
  EXPECT_TRUE(native::Alerts::Current()->actionText.empty());
  // The balance is checked in memory and in the file, because a purchase that was not written out
  // would be lost with the next run.
  EXPECT_EQ(SaveData::Instance()->Coins, c.coinsAfter);
  EXPECT_EQ(SavedFile()["Coins"], c.coinsAfter);
  EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, c.bought}));
  EXPECT_EQ(Text("Canvas/CoinBalance/CoinsAmount"), std::to_string(c.coinsAfter));
  EXPECT_EQ(Interactable("Canvas/NextButton"), c.bought);
  EXPECT_EQ(Shown("Canvas/InfoPanel/PurchaseButton"), !c.bought);
  EXPECT_EQ(Shown("Canvas/PortraitPanel/LockCanvas"), !c.bought);
  EXPECT_TRUE(native::Alerts::Press(native::AlertButton::Cancel));

  // For good: a new run still has it (or still has not).
  MakeWorld();
  // at() throws if the third record is missing, so a save that lost records fails here instead of
  // reading past the end.
  EXPECT_EQ(Save().PlayersData.at(2).isUnlocked, c.bought);
  EXPECT_EQ(SaveData::Instance()->Coins, c.coinsAfter);
}
// 300 buys and leaves 0, while 299 is refused and stays 299. A negative balance must be refused
// without being changed, and the largest int must come down by exactly 300.
INSTANTIATE_TEST_SUITE_P(
    Coins, CoinPurchaseTest,
    testing::Values(CoinCase{"Exact", 300, true, 0, "Player Unlocked | You have unlocked Paratrooper."},
                    CoinCase{"OneShort", 299, false, 299, "Purchase Failed | You need 300 coins to buy this item. You have 299."},
                    CoinCase{"Negative", -50, false, -50, "Purchase Failed | You need 300 coins to buy this item. You have -50."},
                    CoinCase{"Richest", INT_MAX, true, INT_MAX - 300,
                             "Player Unlocked | You have unlocked Paratrooper."}),
    [](const auto& info) { return std::string(info.param.name); });

// The purchase type passed in decides what happens, not the character shown. With 1000 coins the
// 300 coin character is affordable, so an unchanged balance and lock show that no sale was made.
TEST_F(PlayerSelectionTest, OtherPurchaseTypesOnlySaveAndRefresh) {
  Save().Coins = 1000;
  auto* ps = OpenScreen(Scene());
  for (ItemPurchaseTypes t : {ItemPurchaseTypes::None, ItemPurchaseTypes::LevelBased}) {
    ps->PurchasePlayer(t);
    EXPECT_EQ(native::Alerts::Current(), nullptr);
  }
  ps->SelectNext();
  ps->SelectNext();
  ps->PurchasePlayer(ItemPurchaseTypes::LevelBased);  // on the coin character: still nothing
  EXPECT_EQ(SaveData::Instance()->Coins, 1000);
  EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, false}));
}

TEST_F(PlayerSelectionTest, WithoutLocksEveryCharacterIsPlayable) {
  LUDSettings::Instance().LockPlayers = false;
  // Level 1 is below the second character's required level 2, so it would be locked if the setting
  // were ignored.
  Save().Level = 1;
  auto* ps = OpenScreen(Scene());
  EXPECT_FALSE(ps->LockPlayers);
  // The third SelectNext runs at the last character and has no effect, so the loop visits each of
  // the three once.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Interactable("Canvas/NextButton"));
    EXPECT_FALSE(Shown("Canvas/PortraitPanel/PlayerInfoObject"));
    EXPECT_FALSE(Shown("Canvas/InfoPanel/PurchaseButton"));
    EXPECT_FALSE(Shown("Canvas/PortraitPanel/LockCanvas"));
    ps->SelectNext();
  }
}

TEST_F(PlayerSelectionTest, ASingleCharacterDisablesBothArrows) {
  Json scene = Scene();
  Json& players = Selection(scene)["Players"];
  // players refers into scene, so this assignment cuts the list that OpenScreen receives down to
  // the first character.
  players = Json::array({players[0]});
  auto* ps = OpenScreen(scene);
  EXPECT_FALSE(Interactable("Canvas/PreviousPlayer"));
  EXPECT_FALSE(Interactable("Canvas/NextPlayer"));
  EXPECT_TRUE(Interactable("Canvas/NextButton"));
  EXPECT_EQ(LUDSettings::GetTotalPlayers(), 1);
  // At index 0 there is nothing before it: the call must leave the index alone and not wrap or go
  // to -1.
  ps->SelectPrevious();
  EXPECT_EQ(ps->currentPlayer, 0);
}

TEST_F(PlayerSelectionTest, TheVideoRewardCountsOnlyWhileTheScreenIsOpen) {
  Save().Coins = 10;
  OpenScreen(Scene());
  Vantrel::OnRewardedVideoCompleted().Invoke();
  EXPECT_EQ(SaveData::Instance()->Coins, 110);
  EXPECT_EQ(SavedFile()["Coins"], 110);
  EXPECT_EQ(Text("Canvas/CoinBalance/CoinsAmount"), "110");

  Find("PlayerSelection")->SetActive(false);  // disabled: unsubscribed
  Vantrel::OnRewardedVideoCompleted().Invoke();
  EXPECT_EQ(SaveData::Instance()->Coins, 110);
  // Enabling again must subscribe exactly once. A subscription left over from the first enable
  // would pay twice and give 310 instead of 210.
  Find("PlayerSelection")->SetActive(true);
  Vantrel::OnRewardedVideoCompleted().Invoke();
  EXPECT_EQ(SaveData::Instance()->Coins, 210);  // once per completion, not once per enable

  world->LoadScene("MainMenu");  // the screen is gone
  Frame();
  Vantrel::OnRewardedVideoCompleted().Invoke();
  EXPECT_EQ(SaveData::Instance()->Coins, 210);
  // The event outlives the screen, so a listener left behind would call into a destroyed
  // component.
  EXPECT_FALSE(Vantrel::OnRewardedVideoCompleted().HasListeners());
}

TEST_F(PlayerSelectionTest, TheTestNetworksRewardedVideoIsOfferedAndWatchingItAddsHundredCoins) {
  Save().Coins = 10;
  ui::UiSystem::Get().SetScreenSize({1280, 720});
  // A controller set up with the shipped key, without the identifiers exchange.
  auto* vt = world->CreateObject("Vantrel")->AddComponent<Vantrel>();
  // The controller is set up and its video loaded before the screen opens, so the reward button is
  // expected to be there from the start.
  vt->InitializeMediation();
  RunFor(1.5);  // the shipped test network's load delay
  ASSERT_TRUE(vt->IsRewardedVideoAvailable());
  OpenScreen(Scene());
  ASSERT_TRUE(Shown("Canvas/RewardedVideoButton"));
  auto tapOn = [](engine::GameObject* o) {
    ui::UiSystem& u = ui::UiSystem::Get();
    // Layout runs first so that the rectangle is current. The tap then goes through the UI system
    // at a screen position, which also proves that the button can be reached there.
    u.Layout();
    u.Tap(o->GetComponent<ui::RectTransform>()->screenRect().center());
  };
  tapOn(Find("Canvas/RewardedVideoButton"));
  ASSERT_EQ(ads::TestNetwork::Showing(), ads::FullScreen::RewardedVideo);
  // The reward falls between 4.9 and 5.1 seconds of watching: still 10 coins before, 110 after. It
  // is paid while the video is still up, and closing it must not pay again.
  RunFor(4.9);
  EXPECT_EQ(SaveData::Instance()->Coins, 10);
  RunFor(0.2);
  EXPECT_EQ(SaveData::Instance()->Coins, 110);
  EXPECT_EQ(Text("Canvas/CoinBalance/CoinsAmount"), "110");
  tapOn(&ads::TestNetwork::CloseControl()->gameObject());
  Frame();
  EXPECT_EQ(ads::TestNetwork::Showing(), ads::FullScreen::None);
  EXPECT_EQ(SavedFile()["Coins"], 110);
}

// Adding 100 to INT_MAX - 30 would overflow a signed int, which is undefined in C++, so the
// balance must stop at INT_MAX.
TEST_F(PlayerSelectionTest, TheVideoRewardStopsAtTheRichestBalance) {
  Save().Coins = INT_MAX - 30;
  OpenScreen(Scene());
  Vantrel::OnRewardedVideoCompleted().Invoke();
  EXPECT_EQ(SaveData::Instance()->Coins, INT_MAX);
  EXPECT_EQ(SavedFile()["Coins"], INT_MAX);
}

TEST_F(PlayerSelectionTest, WatchVideoWithoutTheControllerOnlyWarns) {
  auto* ps = OpenScreen(Scene());
  // Switched on before the call, because the log line is the only result this test can look at.
  TolvarInteractive::Shared::SharedUtils::EnableLogs() = true;
  ps->WatchVideo();
  EXPECT_TRUE(engine::Log::Contains("Ludora: Vantrel Instance Not Available !"));
}

// A game mode and the scene's PreviousScene, with the one scene that the back button must lead to.
struct BackCase {
  const char* name;
  GameMode mode;
  Scenes previous;
  const char* target;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackTest : public PlayerSelectionTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, BackGoesByModeNeverThroughTheLoadingScreen) {
  Json scene = Scene();
  Selection(scene)["PreviousScene"] = std::string(engine::ToName(GetParam().previous));
  auto* ps = OpenScreen(scene);
  // Set after the screen has opened, so the expected target depends on the mode being read when
  // the button is pressed.
  GameManager::Instance().CurrentGameMode = GetParam().mode;
  ps->BackButton();
  ps->BackButton();  // once per screen
  Settle();
  // The comparison is with the whole list: a stop at the loading screen or a second change from
  // the second press would add an entry and fail.
  EXPECT_EQ(scenes, std::vector<std::string>{GetParam().target});
}
// In level mode the target is whatever PreviousScene names. Survival mode ignores it and goes to
// the main menu, even with LevelSelection set.
INSTANTIATE_TEST_SUITE_P(Modes, BackTest,
                         testing::Values(BackCase{"Levels", GameMode::LevelMode, Scenes::LevelSelection, "LevelSelection"},
                                         BackCase{"LevelsOtherPrevious", GameMode::LevelMode, Scenes::MainMenu,
                                                  "MainMenu"},
                                         BackCase{"Survival", GameMode::SurvivalMode, Scenes::LevelSelection,
                                                  "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSelectionTest, NextStoresTheShownCharacterAndGoesThroughTheLoadingScreen) {
  // Level 2 is just enough for the second character, without which the next button would be
  // locked.
  Save().Level = 2;
  auto* ps = OpenScreen(Scene());
  ps->SelectNext();
  ps->NextButton();
  ps->SelectPrevious();
  ps->NextButton();  // ignored: the change has begun
  // The stored number counts from 1: index 1 on the screen becomes player 2. Had the second press
  // counted, after stepping back to index 0, this would be 1.
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2);
  EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::PlayerSelection);
  EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::GamePlay);
  Settle();
  EXPECT_EQ(scenes, std::vector<std::string>{"LoadingScreen"});
}

TEST_F(PlayerSelectionTest, MismatchedBarsAreReportedAndKept) {
  Json scene = Scene();
  // Four values for three bars. The player number in the error counts from 1, so index 1 is
  // reported as player 2.
  Selection(scene)["Players"][1]["Attributes"] = {10, 20, 30, 40};
  Save().Level = 5;
  auto* ps = OpenScreen(scene);
  const std::vector<float> before = Bars();
  ps->SelectNext();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                    "Quanitity of UI attribute fillbars and Player # 2 atrributes do not match !"));
  // On a mismatch no bar is touched, so the first character's values stay on show under the second
  // one's name.
  EXPECT_EQ(Bars(), before);
  EXPECT_EQ(Text("Canvas/InfoPanel/PlayerName"), "Commando");  // the rest is still shown
  EXPECT_TRUE(Interactable("Canvas/NextButton"));
}

TEST_F(PlayerSelectionTest, ASaveWithMoreRecordsThanCharactersKeepsThem) {
  // Four records for three characters. The third is already unlocked, so it must be playable
  // without buying, and the surplus fourth must survive the save.
  Save().PlayersData = {PlayerData(true), PlayerData(false), PlayerData(true), PlayerData(true)};
  auto* ps = OpenScreen(Scene());
  EXPECT_EQ(SavedUnlocks(), (std::vector<bool>{true, false, true, true}));
  ps->SelectNext();
  ps->SelectNext();
  EXPECT_TRUE(ps->IsPlayerUnlocked());
  EXPECT_FALSE(Shown("Canvas/InfoPanel/PurchaseButton"));
}

// The unlock flags before, the number of characters to complete them for, and the flags expected
// in the saved file.
struct RecordsCase {
  const char* name;
  std::vector<bool> before;
  int n;
  std::vector<bool> after;
};
void PrintTo(const RecordsCase& c, std::ostream* os) { *os << c.name; }

class PlayerRecordsTest : public MenuTest, public testing::WithParamInterface<RecordsCase> {};

TEST_P(PlayerRecordsTest, CompletesToTheCharacterCountAndSaves) {
  SaveData& save = Save();
  // Records are appended, so the case's list is the complete one only because the save starts with
  // no records.
  for (bool b : GetParam().before) save.PlayersData.emplace_back(b);
  CompletePlayerRecords(GetParam().n);
  EXPECT_EQ(SavedUnlocks(), GetParam().after);
}
// Only an empty list gets its first record unlocked: {false, true} grown to 4 keeps its locked
// first entry and gains two locked ones. A list longer than the count is not cut, and zero
// characters add nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, PlayerRecordsTest,
    testing::Values(RecordsCase{"Empty", {}, 3, {true, false, false}},
                    RecordsCase{"Shorter", {false, true}, 4, {false, true, false, false}},
                    RecordsCase{"Longer", {false, true, true}, 2, {false, true, true}},
                    RecordsCase{"EmptyNoCharacters", {}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
