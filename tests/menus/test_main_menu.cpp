/*
 * Runs the main menu scene through its buttons and checks three things: what the screen shows,
 * what the shared game state holds and what reaches the save file. A test that needs particular
 * settings, saved progress or a theme in use sets them before it opens the scene, because the menu
 * takes its starting look from them. Some effects show at once and others on a later frame, so
 * where a test runs a frame before a check is part of what it tests. Value tables drive the
 * purchase, configuration, share and rating tests, and single scenarios cover reset, the back key
 * and damaged saves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MenuSaveFixture.h"
#include "core/LUDSettings.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "fader/ScreenFader.h"
#include "input/VirtualInput.h"
#include "menus/LUD_MainMenu.h"
#include "native/Addresses.h"
#include "native/Alerts.h"
#include "native/BackKey.h"
#include "native/Share.h"
#include "menus/LUD_StoreManager.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace menus_test;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::Platforms;
using TolvarInteractive::Shared::Scenes;
using TolvarInteractive::Shared::Stage;

namespace {

// The shipped main menu scene, over a save file of the test's choosing.
class MainMenuTest : public MenuWorldTest {
 protected:
  // Runs one frame so that the menu has started, then forgets the scene changes so far, so a test
  // sees just those that it causes itself. The result is null when the scene holds no menu. Save
  // data and settings have to be in place before the call.
  LUD_MainMenu* Open() {
    world->LoadScene("MainMenu");
    Frame();
    scenes.clear();
    return world->FindObjectOfType<LUD_MainMenu>();
  }
  // Presses the button component directly, with no pointer position, so a panel drawn over a
  // button does not stop the press. What does stop it is an inactive object anywhere up the
  // hierarchy. The assertions leave this helper alone: after a failure the calling test is marked
  // failed but runs on.
  void Tap(std::string_view path) {
    engine::GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->GetComponent<ui::Button>()->Press();
  }
  std::string Balance() { return Find("Canvas/CoinBalance/CoinsText")->GetComponent<ui::Text>()->text; }
  // Reads through `menu`, so a test has to store the result of Open first, and store it again
  // after each later visit.
  engine::GameObject* HighlightObject() { return menu->Highlight.get(); }
  // The alert on screen as "title | message", or "" when none is up.
  static std::string AlertShown() {
    const native::AlertDialog* a = native::Alerts::Current();
    return a ? a->title + " | " + a->message : "";
  }
  // Valid numbers here run from 0 to 3. Theme 0 is the one in use when nothing was bought, and the
  // price and padlock checks cover just 1 to 3.
  engine::GameObject* ThemeButton(int n) { return Find("Canvas/ThemePicker/Buttons/Theme" + std::to_string(n)); }
  bool BadgeShown(int n) {
    return Shown("Canvas/ThemePicker/Buttons/Theme" + std::to_string(n) + "/Price" + std::to_string(n));
  }

  // Belongs to the loaded scene, not to the fixture. Loading the menu again or making a new world
  // calls for a fresh pointer from Open.
  LUD_MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, FirstVisitOfTheRunShowsNoInterstitialAndTheNextDoes) {
  // With advertisements off the placement rule writes a line of its own.
  LUDSettings::Instance().EnableAdvertisements = false;
  // The logged line serves as the counter: one occurrence means that the placement rule was
  // reached once.
  const std::string placementLine = "Ads are turned off for this Project !";
  ASSERT_TRUE(gm().FirstLaunch);
  menu = Open();
  ASSERT_NE(menu, nullptr);
  // Opening the menu clears the flag, which is why the first visit logs nothing and the second one
  // logs the line.
  EXPECT_FALSE(gm().FirstLaunch);
  EXPECT_EQ(Count(placementLine), 0);
  menu = Open();  // back from a level
  EXPECT_EQ(Count(placementLine), 1);
}

TEST_F(MainMenuTest, EntryPutsTheMenuInItsStartingState) {
  LUDSettings::Instance().FadeSpeed = 0.75f;
  // Left at this scale, game time would almost stand still in the menu, so entry has to put it
  // back to 1.
  engine::Time::SetTimeScale(0.001f);  // as a finished level leaves it
  WriteSave([](SaveData& s) {
    s.Coins = 1234;
    s.BackGround2 = true;
  });
  // Theme 2 is owned in the save above, so the menu must keep it. A choice that is not owned falls
  // back to theme 0, as the reset test shows.
  gm().BackGroundValue = 2;
  menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(menu->FadeDuration, 0.75f);
  EXPECT_EQ(Balance(), "1234");
  EXPECT_TRUE(BadgeShown(1));
  EXPECT_FALSE(BadgeShown(2));
  EXPECT_TRUE(BadgeShown(3));
  // The highlight (and its tick) marks the theme in use.
  EXPECT_EQ(HighlightObject()->parent(), ThemeButton(2));
  EXPECT_EQ(gm().BackGroundValue, 2);
  EXPECT_EQ(Find("Canvas/Background")->GetComponent<ui::Image>()->sprite, "Menus/Backgrounds/Theme2");
  for (const char* panel : {"SettingsPanel", "ExitScreen", "BuyThemePanel", "NotEnoughCoinsPanel"})
    EXPECT_FALSE(Shown(std::string("Canvas/") + panel)) << panel;
  EXPECT_FALSE(menu->StartLoadNextScene);
}

struct PurchaseCase {
  const char* name;
  int32_t coins;
  int theme;
  bool bought;
  int32_t balanceAfter;
};
// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class ThemePurchaseTest : public MainMenuTest, public testing::WithParamInterface<PurchaseCase> {};

// Takes the offer from the tap on a theme to the answer of the buy button. Price 2500 against 2999
// coins leaves 499, with the theme owned and in use. Price 5000 against the same 2999 opens the
// refusal panel and leaves balance, ownership and theme as they were.
TEST_P(ThemePurchaseTest, BuysOnlyWhatTheBalanceCovers) {
  const PurchaseCase& c = GetParam();
  WriteSave([&](SaveData& s) { s.Coins = c.coins; });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  Tap("Canvas/ThemePicker/Buttons/Theme" + std::to_string(c.theme));
  ASSERT_TRUE(Shown("Canvas/BuyThemePanel"));
  // The expected text takes its price from the menu's own table, indexed by theme number, so this
  // line checks the wording. The amounts themselves are pinned by the balances in the cases below.
  EXPECT_EQ(Find("Canvas/BuyThemePanel/Box/Message")->GetComponent<ui::Text>()->text,
            "Buy this theme for " + std::to_string(LUD_MainMenu::kThemePrices[c.theme]) + " coins?");
  Tap("Canvas/BuyThemePanel/Box/BuyButton");

  EXPECT_FALSE(Shown("Canvas/BuyThemePanel"));
  EXPECT_EQ(Shown("Canvas/NotEnoughCoinsPanel"), !c.bought);
  EXPECT_EQ(SaveData::Instance()->Coins, c.balanceAfter);
  EXPECT_EQ(Balance(), std::to_string(c.balanceAfter));
  EXPECT_EQ(BadgeShown(c.theme), !c.bought);
  // Tapping a theme that is not owned does not select it. After a refusal theme 0 is still in use
  // and still carries the highlight.
  EXPECT_EQ(gm().BackGroundValue, c.bought ? c.theme : 0);
  EXPECT_EQ(HighlightObject()->parent(), ThemeButton(c.bought ? c.theme : 0));
  // The file is written in either case, with what the player has now.
  engine::Json file = SavedFile();
  EXPECT_EQ(file["Coins"], c.balanceAfter);
  // Checks all three flags, so a purchase that marked a neighbouring theme as well would fail:
  // buying theme 2 must leave the flags 1 and 3 false.
  for (int t = 1; t <= 3; ++t)
    EXPECT_EQ(file["BackGround" + std::to_string(t)], c.bought && t == c.theme) << "theme " << t;
  if (!c.bought) {
    Tap("Canvas/NotEnoughCoinsPanel/Box/CloseButton");
    EXPECT_FALSE(Shown("Canvas/NotEnoughCoinsPanel"));
  }
}

// The cases sit at the edges of the comparison. Exactly 1000 coins buy theme 1 and leave 0, while
// 999 do not. A balance of -50 must be compared as a signed number, since as an unsigned one it
// would be huge and cover the price. The largest balance must drop by 5000 without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Themes, ThemePurchaseTest,
    testing::Values(PurchaseCase{"Theme3With2999", 2999, 3, false, 2999},
                    PurchaseCase{"Theme2With2999", 2999, 2, true, 499},
                    PurchaseCase{"Theme1WithExactPrice", 1000, 1, true, 0},
                    PurchaseCase{"Theme1OneCoinShort", 999, 1, false, 999},
                    PurchaseCase{"Theme1WithNegativeBalance", -50, 1, false, -50},
                    PurchaseCase{"Theme3WithLargestBalance", INT32_MAX, 3, true, INT32_MAX - 5000}),
    [](const testing::TestParamInfo<PurchaseCase>& i) { return std::string(i.param.name); });

TEST_F(MainMenuTest, OwnedThemesAreChosenWithoutAnOfferAndNeverChargedTwice) {
  WriteSave([](SaveData& s) {
    s.Coins = 12000;  // enough to pay for theme 3 twice
    s.BackGround1 = true;
  });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(BadgeShown(1));
  Tap("Canvas/ThemePicker/Buttons/Theme1");
  EXPECT_FALSE(Shown("Canvas/BuyThemePanel"));
  EXPECT_EQ(gm().BackGroundValue, 1);
  EXPECT_EQ(HighlightObject()->parent(), ThemeButton(1));
  // The highlight moves within the tap, but the background picture is checked one frame later.
  Frame();
  EXPECT_EQ(Find("Canvas/Background")->GetComponent<ui::Image>()->sprite, "Menus/Backgrounds/Theme1");

  // Buy twice in a row (the second, say, from a stale tap): one charge.
  Tap("Canvas/ThemePicker/Buttons/Theme3");
  // Calls the handler directly because the first purchase closes the panel, and Tap would refuse a
  // hidden button. One charge takes 12000 to 7000; a second would leave 2000, which the balance
  // covers, so ownership has to stop it and not a lack of coins.
  menu->BuyBtnFunc();
  menu->BuyBtnFunc();
  EXPECT_EQ(SaveData::Instance()->Coins, 7000);
  EXPECT_FALSE(Shown("Canvas/NotEnoughCoinsPanel"));
  EXPECT_EQ(gm().BackGroundValue, 3);

  Tap("Canvas/ThemePicker/Buttons/Theme0");
  EXPECT_EQ(gm().BackGroundValue, 0);
  EXPECT_EQ(HighlightObject()->parent(), ThemeButton(0));
  menu->ThemeCheck(7);  // not a theme: only remembered
  EXPECT_EQ(menu->ThemeValue, 7);
  EXPECT_EQ(gm().BackGroundValue, 0);
  EXPECT_FALSE(Shown("Canvas/BuyThemePanel"));
}

// The first press wins. The later ones find a scene change under way and must neither queue more
// fader steps nor alter the game mode, which is why the mode is still LevelMode after the survival
// button.
TEST_F(MainMenuTest, ADoubleTapOnPlayStartsOneSceneChange) {
  menu = Open();
  ASSERT_NE(menu, nullptr);
  Tap("Canvas/PlayButton");
  Tap("Canvas/PlayButton");
  Tap("Canvas/SurvivalButton");
  // One chain: fade to black, load, fade back.
  EXPECT_EQ(fader::ScreenFader::Get().queuedSteps(), 3u);
  EXPECT_TRUE(menu->StartLoadNextScene);
  EXPECT_EQ(gm().SessionStartScene, Scenes::MainMenu);
  EXPECT_EQ(gm().CurrentGameMode, GameMode::LevelMode);
  // Long enough for the whole chain to finish, so a second scene change would show up in the list
  // as an extra entry.
  RunFor(4.0);
  // Level selection is a menu: no loading screen before it.
  EXPECT_EQ(scenes, std::vector<std::string>{"LevelSelection"});
}

TEST_F(MainMenuTest, SurvivalGoesToItsOwnScene) {
  menu = Open();
  ASSERT_NE(menu, nullptr);
  menu->EnableLoadingScreen = true;
  Tap("Canvas/SurvivalButton");
  EXPECT_EQ(gm().CurrentGameMode, GameMode::SurvivalMode);
  // The real destination is kept in the game manager, while the scene entered first is the loading
  // screen, which reads its target from there.
  EXPECT_EQ(gm().NextSceneToLoad, Scenes::GamePlay);
  RunFor(4.0);
  EXPECT_EQ(scenes.front(), "LoadingScreen");
}

// `hidden` holds paths below Canvas. A button from the checked list that is not named there must
// be visible, so an empty list means that nothing may be hidden.
struct ConfigCase {
  const char* name;
  Platforms platform;
  Stage stage;
  bool linksFetched;
  std::vector<std::string> hidden;
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class MenuConfigurationTest : public MainMenuTest, public testing::WithParamInterface<ConfigCase> {};

TEST_P(MenuConfigurationTest, HidesTheButtonsTheConfigurationRulesOut) {
  const ConfigCase& c = GetParam();
  LUDSettings& s = LUDSettings::Instance();
  s.Platform = c.platform;
  s.ProjectStage = c.stage;
  // The addresses are filled in before the scene opens, as the menu decides on entry which buttons
  // to show.
  if (c.linksFetched) {
    s.SocialMedia_Facebook = "https://social.example/trooper";
    s.SocialMedia_Youtube = "https://video.example/trooper";
    s.SocialMedia_Instagram = "https://photo.example/trooper";
  }
  menu = Open();
  ASSERT_NE(menu, nullptr);
  // Tests both directions for the nine buttons. The last three are in no case's hidden list, so
  // they guard against a rule that hides too much.
  for (const char* button : {"Tools/RateButton", "Tools/MoreGamesButton", "Tools/ResetButton",
                             "Socials/FacebookButton", "Socials/YoutubeButton", "Socials/InstagramButton",
                             "Tools/SettingsButton", "Tools/ShareButton", "Tools/PrivacyButton"}) {
    bool hidden = std::find(c.hidden.begin(), c.hidden.end(), button) != c.hidden.end();
    EXPECT_EQ(Shown(std::string("Canvas/") + button), !hidden) << button;
  }
}

const std::vector<std::string> kSocials = {"Socials/FacebookButton", "Socials/YoutubeButton",
                                           "Socials/InstagramButton"};

// Platform and stage act separately: UDP loses the rating and more-games buttons but keeps reset
// while in TESTING, and PRODUCTION loses reset alone.
INSTANTIATE_TEST_SUITE_P(
    Configurations, MenuConfigurationTest,
    testing::Values(
        ConfigCase{"GoogleTestingLinksFetched", Platforms::Google, Stage::TESTING, true, {}},
        ConfigCase{"LinksNotFetched", Platforms::Google, Stage::TESTING, false, kSocials},
        ConfigCase{"UDP", Platforms::UDP, Stage::TESTING, true, {"Tools/RateButton", "Tools/MoreGamesButton"}},
        ConfigCase{"Production", Platforms::Amazon, Stage::PRODUCTION, true, {"Tools/ResetButton"}}),
    [](const testing::TestParamInfo<ConfigCase>& i) { return std::string(i.param.name); });

TEST_F(MainMenuTest, ADesktopShareCopiesTheLinkAndSaysSo) {
  LUDSettings::Instance().RateUs_Google = "https://play.example/rate";
  menu = Open();
  ASSERT_NE(menu, nullptr);
  Tap("Canvas/Tools/ShareButton");
  EXPECT_EQ(native::Alerts::Current(), nullptr);  // the kit answers on a later frame
  // Searches for parts of the text, because the game's name stands in it too and is not fixed
  // here. The spacing of the phrase has to match exactly.
  EXPECT_NE(native::Share::ClipboardText().find("\n Get this game now , It is awesome !"), std::string::npos);
  EXPECT_NE(native::Share::ClipboardText().find("https://play.example/rate"), std::string::npos);
  // The text is on the clipboard within the tap, but the answer that raises the alert arrives with
  // this frame.
  Frame();
  EXPECT_EQ(AlertShown(), "Link copied | The game's name and link are on your clipboard.");
}

struct ShareCase {
  const char* name;
  native::ShareResult result;
  const char* alert;  // "" : none
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class ShareAnswerTest : public MainMenuTest, public testing::WithParamInterface<ShareCase> {};

// Hands each possible answer straight to the handler, since a desktop share gives just the copied
// one. Cancelled and failed shares must stay silent, which the empty string stands for.
TEST_P(ShareAnswerTest, OnlyASheetsReportedShareIsThankedFor) {
  const ShareCase& c = GetParam();
  menu = Open();
  ASSERT_NE(menu, nullptr);
  LUD_MainMenu::ShareFinished(c.result);
  EXPECT_EQ(AlertShown(), c.alert);
  if (native::Alerts::Current()) {
    // The alert is a plain notice: one button to dismiss it and no action button.
    EXPECT_EQ(native::Alerts::Current()->cancelText, "Ok");
    EXPECT_TRUE(native::Alerts::Current()->actionText.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ShareAnswerTest,
    testing::Values(ShareCase{"SheetShared", native::ShareResult::Shared, "Share Successfull | Thank you for sharing our game."},
                    ShareCase{"Copied", native::ShareResult::Copied,
                              "Link copied | The game's name and link are on your clipboard."},
                    ShareCase{"Cancelled", native::ShareResult::Cancelled, ""},
                    ShareCase{"Failed", native::ShareResult::Failed, ""}),
    [](const testing::TestParamInfo<ShareCase>& i) { return std::string(i.param.name); });

// An empty `opened` means that the platform has no rating page, so neither an address nor an alert
// is expected.
struct RateCase {
  const char* name;
  Platforms platform;
  std::vector<std::string> opened;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateTest : public MainMenuTest, public testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, OpensThePlatformsRatingPage) {
  const RateCase& c = GetParam();
  LUDSettings& s = LUDSettings::Instance();
  s.Platform = c.platform;
  s.RateUs_Google = "https://play.example/rate";
  s.RateUs_Apple = "https://apps.example/rate";
  s.RateUs_Amazon = "https://amazon.example/rate";
  std::vector<std::string> opened;
  // Addresses passed to the opener land in the local list, where their number and order can be
  // compared.
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  // Called directly because the rating button is hidden on UDP, where Tap would fail before
  // reaching the handler.
  menu->RateGame();
  EXPECT_EQ(opened, c.opened);
  // A desktop shows which address it opened, so the click visibly did something.
  EXPECT_EQ(AlertShown(), c.opened.empty() ? "" : "Opened in your browser | " + c.opened[0]);
}

INSTANTIATE_TEST_SUITE_P(Platforms, RateTest,
                         testing::Values(RateCase{"Google", Platforms::Google, {"https://play.example/rate"}},
                                         RateCase{"Apple", Platforms::Apple, {"https://apps.example/rate"}},
                                         RateCase{"Amazon", Platforms::Amazon, {"https://amazon.example/rate"}},
                                         RateCase{"UDP", Platforms::UDP, {}}),
                         [](const testing::TestParamInfo<RateCase>& i) { return std::string(i.param.name); });

TEST_F(MainMenuTest, LinksOpenTheirPagesThroughTheAddressOpener) {
  LUDSettings& s = LUDSettings::Instance();
  s.Platform = Platforms::Google;
  s.MoreGames_Google = "https://play.example/maker";
  s.SocialMedia_Facebook = "https://social.example/trooper";
  s.SocialMedia_Youtube = "https://video.example/trooper";
  s.SocialMedia_Instagram = "https://photo.example/trooper";
  std::vector<std::string> opened;
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  Tap("Canvas/Tools/MoreGamesButton");
  EXPECT_EQ(AlertShown(), "Opened in your browser | https://play.example/maker");
  // Closes the notice and, through the result, confirms that one was up.
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Cancel));
  Tap("Canvas/Socials/FacebookButton");
  Tap("Canvas/Socials/YoutubeButton");
  Tap("Canvas/Socials/InstagramButton");
  // Opening the same page again must work, so the address is expected a second time at the end of
  // the list.
  menu->Facebook();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/maker", "https://social.example/trooper",
                                              "https://video.example/trooper", "https://photo.example/trooper",
                                              "https://social.example/trooper"}));
  Tap("Canvas/Tools/PrivacyButton");  // no mediation controller in this world
  EXPECT_GT(Count("Vantrel Instance Not Available !"), 0);
}

TEST_F(MainMenuTest, ResetAsksFirstThenWritesAFreshFileAndTheScreenShowsItAtOnce) {
  WriteSave([](SaveData& s) {
    s.Coins = 7000;
    s.Level = 3;
    s.BackGround1 = true;
    s.MusicVolume = 0.25f;
    s.PlayersData = {PlayerData(true), PlayerData(true)};
  });
  // A backup kept from an earlier damaged file.
  const std::string backup = LUD_SaveLoad::GetSavePath() + ".bak";
  ASSERT_TRUE(engine::Files::WriteAtomic(backup, "older progress"));
  gm().BackGroundValue = 1;
  menu = Open();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(HighlightObject()->parent(), ThemeButton(1));

  // Cancel keeps everything.
  Tap("Canvas/Tools/ResetButton");
  ASSERT_EQ(AlertShown(), "Erase all progress? | Coins, levels and characters will be lost.");
  EXPECT_EQ(native::Alerts::Current()->actionText, "Erase");
  EXPECT_EQ(native::Alerts::Current()->cancelText, "Cancel");
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Cancel));
  EXPECT_EQ(SaveData::Instance()->Coins, 7000);
  EXPECT_EQ(SavedFile()["Coins"], 7000);

  Tap("Canvas/Tools/ResetButton");
  // From here on the memory, the file and the screen must agree on the fresh progress.
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Action));
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
  EXPECT_EQ(SaveData::Instance()->Level, 1);
  EXPECT_FALSE(SaveData::Instance()->BackGround1);
  EXPECT_TRUE(SaveData::Instance()->PlayersData.empty());
  engine::Json file = SavedFile();
  EXPECT_EQ(file["Coins"], 0);
  EXPECT_EQ(file["Level"], 1);
  EXPECT_EQ(file["BackGround1"], false);
  EXPECT_EQ(file["MusicVolume"], 1.0);
  // The hash is computed again from the progress in memory, so a file written with the old hash,
  // or with content that differs from memory, would not match.
  EXPECT_EQ(file["hashOfSaveData"], LUD_SaveLoad::HashGenerator(LUD_SaveLoad::SaveObjectJSON()));
  // The reset covers the save file alone. A backup beside it has to keep its content.
  EXPECT_EQ(engine::Files::ReadAll(backup), std::optional<std::string>("older progress"));
  // The screen shows the erased progress at once: balance, price and padlock, the theme in use.
  EXPECT_EQ(Balance(), "0");
  EXPECT_TRUE(BadgeShown(1));
  EXPECT_TRUE(Shown("Canvas/ThemePicker/Buttons/Theme1/Lock"));
  // Theme 1 was in use but is no longer owned, so the choice has to return to theme 0 along with
  // the highlight.
  EXPECT_EQ(gm().BackGroundValue, 0);
  EXPECT_EQ(HighlightObject()->parent(), ThemeButton(0));
  Frame();
  EXPECT_EQ(Find("Canvas/Background")->GetComponent<ui::Image>()->sprite, "Menus/Backgrounds/Theme0");
}

// The erase is one more save of fresh progress: the tap's frame neither deletes the file nor
// waits on the disk, and a kill before the writer runs leaves the old progress whole.
TEST_F(MainMenuTest, ResetLeavesTheDiskToTheBackgroundWriter) {
  WriteSave([](SaveData& s) { s.Coins = 7000; });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  const std::string path = LUD_SaveLoad::GetSavePath();
  auto onDisk = [&] {
    std::ifstream in(path, std::ios::binary);  // straight from the disk: no wait for the writer
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = onDisk();
  // The writer is held before the tap, so nothing the erase queues can reach the disk until it is
  // released. That makes the comparison below independent of thread timing.
  engine::BackgroundWriter::Hold(true);
  Tap("Canvas/Tools/ResetButton");
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Action));
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
  EXPECT_EQ(onDisk(), before) << "the frame touched the save file";
  // Release comes before the flush, since the queued save has to be free to run before the file is
  // read back.
  engine::BackgroundWriter::Hold(false);
  engine::BackgroundWriter::Flush();
  EXPECT_EQ(SavedFile()["Coins"], 0);
  EXPECT_EQ(SavedFile()["hashOfSaveData"], LUD_SaveLoad::HashGenerator(LUD_SaveLoad::SaveObjectJSON()));
}

// Follows one purchase through three stages: the same screen, a second visit and a new world.
// Theme 2 costs 2500 of the 3000 coins, and the last line still expects 500, so choosing it again
// after the restart is free.
TEST_F(MainMenuTest, ABoughtThemeShowsOwnedOnTheNextVisitAndAfterARestart) {
  WriteSave([](SaveData& s) { s.Coins = 3000; });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  for (int t = 1; t <= 3; ++t) ASSERT_TRUE(Shown("Canvas/ThemePicker/Buttons/Theme" + std::to_string(t) + "/Lock"));
  Tap("Canvas/ThemePicker/Buttons/Theme2");
  Tap("Canvas/BuyThemePanel/Box/BuyButton");
  // Owned means that both the padlock and the price are gone; either one left behind counts as not
  // owned.
  auto owned = [&](int t) {
    const std::string button = "Canvas/ThemePicker/Buttons/Theme" + std::to_string(t);
    return !Shown(button + "/Lock") && !BadgeShown(t);
  };
  EXPECT_TRUE(owned(2));
  EXPECT_TRUE(Shown("Canvas/ThemePicker/Buttons/Theme2/Highlight/Tick"));
  menu = Open();  // the next visit
  EXPECT_TRUE(owned(2));
  EXPECT_FALSE(owned(1));
  EXPECT_TRUE(Shown("Canvas/ThemePicker/Buttons/Theme2/Highlight/Tick"));

  // The purchase has to be on disk before the world is replaced, because the new one knows of it
  // just through the file.
  engine::BackgroundWriter::Flush();
  MakeWorld();  // a restart: the chosen theme is gone with the process, the purchase is not
  menu = Open();
  EXPECT_TRUE(owned(2));
  EXPECT_FALSE(owned(3));
  EXPECT_TRUE(Shown("Canvas/ThemePicker/Buttons/Theme0/Highlight/Tick"));
  Tap("Canvas/ThemePicker/Buttons/Theme2");  // chosen without an offer
  EXPECT_FALSE(Shown("Canvas/BuyThemePanel"));
  EXPECT_TRUE(Shown("Canvas/ThemePicker/Buttons/Theme2/Highlight/Tick"));
  EXPECT_EQ(SaveData::Instance()->Coins, 500);
}

TEST_F(MainMenuTest, NotEnoughCoinsNamesThePriceAndTheBalance) {
  WriteSave([](SaveData& s) { s.Coins = 2999; });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  Tap("Canvas/ThemePicker/Buttons/Theme3");
  Tap("Canvas/BuyThemePanel/Box/BuyButton");
  ASSERT_TRUE(Shown("Canvas/NotEnoughCoinsPanel"));
  EXPECT_EQ(Find("Canvas/NotEnoughCoinsPanel/Box/Message")->GetComponent<ui::Text>()->text,
            "You need 5000 coins to buy this item. You have 2999.");
}

TEST_F(MainMenuTest, TheBackKeyOpensTheExitPanelAndYesQuits) {
  menu = Open();
  ASSERT_NE(menu, nullptr);
  native::BackKey::IsHeld();  // binds the key, as the menu's first frame did
  input::VirtualInput::KeyDown("Escape");
  Frame();
  EXPECT_TRUE(Shown("Canvas/ExitScreen"));
  // The key is let go and a frame runs before the panel is closed, so the press is over by then.
  // The frame after No shows that the old press does not open the panel again.
  input::VirtualInput::KeyUp("Escape");
  Frame();
  Tap("Canvas/ExitScreen/Box/NoButton");
  EXPECT_FALSE(Shown("Canvas/ExitScreen"));
  Frame();
  EXPECT_FALSE(Shown("Canvas/ExitScreen"));
  Tap("Canvas/ExitButton");
  ASSERT_TRUE(Shown("Canvas/ExitScreen"));
  EXPECT_FALSE(engine::Application::quitRequested());
  Tap("Canvas/ExitScreen/Box/YesButton");
  EXPECT_TRUE(engine::Application::quitRequested());
  // The request is kept outside the world, so it is cleared here to stay out of the tests that
  // follow.
  engine::Application::ClearQuit();
}

TEST_F(MainMenuTest, TheBackKeyClosesTheTopmostPanelFirst) {
  WriteSave([](SaveData& s) { s.Coins = 10; });
  menu = Open();
  ASSERT_NE(menu, nullptr);
  native::BackKey::IsHeld();  // binds the key, as the menu's first frame did
  // Down and up get a frame each, so every call counts as one complete press. Without the release,
  // the next call would find the key still held and bring no new press.
  auto back = [&] {
    input::VirtualInput::KeyDown("Escape");
    Frame();
    input::VirtualInput::KeyUp("Escape");
    Frame();
  };
  // Each panel the menu opens is closed by one press, and the exit panel stays shut.
  Tap("Canvas/Tools/SettingsButton");
  back();
  EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
  Tap("Canvas/ThemePicker/Buttons/Theme1");
  ASSERT_TRUE(Shown("Canvas/BuyThemePanel"));
  back();
  EXPECT_FALSE(Shown("Canvas/BuyThemePanel"));
  Tap("Canvas/ThemePicker/Buttons/Theme1");
  Tap("Canvas/BuyThemePanel/Box/BuyButton");
  ASSERT_TRUE(Shown("Canvas/NotEnoughCoinsPanel"));
  back();
  EXPECT_FALSE(Shown("Canvas/NotEnoughCoinsPanel"));
  EXPECT_FALSE(Shown("Canvas/ExitScreen"));
  // The store over the menu.
  Tap("Canvas/StoreButton");
  ASSERT_TRUE(LUD_StoreManager::Instance()->StorePanel->activeInHierarchy());
  back();
  EXPECT_FALSE(LUD_StoreManager::Instance()->StorePanel->activeInHierarchy());
  EXPECT_FALSE(Shown("Canvas/ExitScreen"));
  // An alert goes before everything under it.
  Tap("Canvas/Tools/SettingsButton");
  // Works with the settings panel open because Tap presses the component whatever lies over it.
  // Now an alert stands above a panel, which gives the next press two things it could close.
  Tap("Canvas/Tools/ResetButton");
  back();
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
  // The coins are still there, so the back key answered the question as Cancel does and not as
  // Erase. The press after this one closes the settings panel, leaving nothing open.
  EXPECT_EQ(SaveData::Instance()->Coins, 10);
  back();
  // Nothing open: the exit panel; once more closes it.
  back();
  EXPECT_TRUE(Shown("Canvas/ExitScreen"));
  back();
  EXPECT_FALSE(Shown("Canvas/ExitScreen"));
  // The back key can open and close the exit panel but never quits here; that takes the Yes
  // button.
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, SettingsOpenAndCloseThroughThePanel) {
  menu = Open();
  ASSERT_NE(menu, nullptr);
  Tap("Canvas/Tools/SettingsButton");
  EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
  menu->CloseSettingsScreen();
  EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
}

TEST_F(MainMenuTest, OutOfRangeSavesOpenTheMenuWithNothingUnlockedOrLost) {
  WriteSave([](SaveData& s) {
    s.Coins = -50;
    s.Level = INT32_MAX;
    // Nine entries, to show below that opening the menu keeps them all and does not cut the list.
    s.PlayersData = std::vector<PlayerData>(9, PlayerData(true));
  });
  // No theme has this number, so the background has to fall back to theme 0.
  gm().BackGroundValue = 42;
  menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Balance(), "-50");
  for (int t = 1; t <= 3; ++t) EXPECT_TRUE(BadgeShown(t)) << t;
  EXPECT_EQ(Find("Canvas/Background")->GetComponent<ui::Image>()->sprite, "Menus/Backgrounds/Theme0");
  // The odd level is kept as it was read, neither clamped nor replaced, so that opening the menu
  // loses no progress.
  EXPECT_EQ(SaveData::Instance()->Level, INT32_MAX);
  EXPECT_EQ(SaveData::Instance()->PlayersData.size(), 9u);
  // Gives errors raised on later frames time to appear. The loop below passes on an empty list and
  // fails on any error other than a picture resource.
  Frames(10);
  // Only pictures not shipped yet may complain.
  for (const std::string& e : Errors()) EXPECT_NE(e.find("Picture resource"), std::string::npos) << e;
}

}  // namespace
