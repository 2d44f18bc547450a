// The level selection screen: which levels open for the stored progress, the chosen
// level's frame and description, bad designer data and progress, and the next and back
// buttons' single scene change. A fixture scene of its own (buttons nested in rows,
// with arbitrary names and one hidden) shows the numbering; the shipped scene is built
// once to see that it holds together.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "engine/Fields.h"
#include "engine/SceneFile.h"
#include "engine/WorldFixture.h"
#include "gameplay/session/GameManager.h"
#include "menus/LUD_LevelSelection.h"
#include "persistence/BestRecords.h"
#include "persistence/SaveData.h"
#include "engine/Files.h"
#include "sound/AudioSource.h"
#include "ui/Rect.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

using engine::Json;
using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Scenes;

namespace {

// Lists are vectors: a one-element braced list would be read as a copy of its element by
// some compilers, not as an array.
Json Obj(const std::string& name, std::vector<Json> components = {}, std::vector<Json> children = {},
         bool active = true) {
  // `active` is written only when false; an object without the key counts as active.
  Json o = {{"name", name}, {"components", Json(std::move(components))}, {"children", Json(std::move(children))}};
  if (!active) o["active"] = false;
  return o;
}

// A 120 by 120 box on the centre of its parent. All the fixture's buttons lie on the same spot, so
// tests on this scene call Press on a button and do not tap a screen position.
Json Rect() {
  return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {120, 120}}};
}

// A level button as the designers make one: its number text and the lock glyph.
Json LevelButton(const std::string& name) {
  // The label starts as "?" and the lock hidden, so a number or a visible lock seen later must be
  // the screen's doing.
  return Obj(name, {Rect(), {{"type", "Image"}}, {{"type", "Button"}}},
             {Obj("Text", {Rect(), {{"type", "Text"}, {"text", "?"}}}),
              Obj("Lock", {Rect(), {{"type", "Image"}}}, {}, false)});
}

// `buttons` level buttons in rows of four (names unrelated to their places), plus a
// hidden button that is no level, a description per level unless told otherwise, and
// the shipped audio controller.
Json Screen(int buttons, int descriptions = -1) {
  // The default of -1 stands for one description per button; a smaller count leaves the last
  // levels without one.
  if (descriptions < 0) descriptions = buttons;
  Json rows = Json::array();
  for (int i = 0; i < buttons; ++i) {
    // Starts a row at buttons 0, 4, 8 and so on, and the following ones join the last row added.
    // Six buttons give Row0 with four and Row1 with two.
    if (i % 4 == 0) rows.push_back(Obj("Row" + std::to_string(i / 4), {Rect()}));
    // Names run backwards from ButtonZ, so sorting by name would number the levels in the wrong
    // order. The letters last for 26 buttons.
    rows.back()["children"].push_back(LevelButton("Button" + std::string(1, char('Z' - i))));
  }
  // Added after the loop because rows.back() must be a row while buttons are being placed. From
  // here on the array also holds panel children that are not rows.
  rows.push_back(LevelButton("Spare"));
  rows.back()["active"] = false;
  // An image without a Button, so it must not be counted as a level either.
  rows.push_back(Obj("Highlight", {Rect(), {{"type", "Image"}}}));
  Json info = Json::array();
  for (int i = 0; i < descriptions; ++i) info.push_back("Description of level " + std::to_string(i + 1));
  // Object fields are given as paths from the scene's root, so they have to match the hierarchy
  // built below.
  Json screen = {{"type", "LUD_LevelSelection"},
                 {"PreviousScene", "MainMenu"},
                 {"NextScene", "PlayerSelection"},
                 {"EnableLevelInfo", true},
                 {"EnableDynamicLabels", true},
                 {"LevelsPanel", "Canvas/LevelsPanel"},
                 {"HighlightState", "Canvas/LevelsPanel/Highlight"},
                 {"InfoPanel", "Canvas/InfoPanel"},
                 {"InfoText", "Canvas/InfoPanel/InfoText"},
                 {"LevelInfo", info}};
  Json canvas = Obj("Canvas", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}},
                    {Obj("LevelsPanel", {Rect()}, rows.get<std::vector<Json>>()),
                     Obj("InfoPanel", {Rect()}, {Obj("InfoText", {Rect(), {{"type", "Text"}}})})});
  // The LevelSelection object comes first and has this one component. Tests change its switches
  // through objects[0], components[0], so keep it in front.
  return {{"objects", Json::array({Obj("LevelSelection", {screen}), canvas,
                                   {{"name", "SFXController"}, {"template", "Audio/SFXController"}}})}};
}

class LevelSelectionTest : public testing_support::WorldTest {
 protected:
  LevelSelectionTest() {
    // Bare scenes for the places the buttons lead to; each needs a file to be loaded and then
    // recorded in `scenes`.
    WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    WriteScene("PlayerSelection", R"({"objects": [{"name": "Players"}]})");
    WriteScene("LoadingScreen", R"({"objects": [{"name": "Loading"}]})");
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
  }

  // The progress and settings the screen starts with, then the screen itself.
  LUD_LevelSelection* Open(const Json& scene, int savedLevel = 1, int playable = 10, bool lock = true) {
    // InitializeGame loads the stored progress into the record, so it has to run before Level is
    // set or it would undo the change. Progress and settings must both be in place before the
    // scene loads, because the screen works out its locks and its starting level while opening.
    GameManager::Instance().InitializeGame();
    SaveData::Instance()->Level = savedLevel;
    LUDSettings::Instance().PlayableLevels = playable;
    LUDSettings::Instance().LockLevels = lock;
    // With half a second per fade, a whole transition fits well within the 2 s the button tests
    // run.
    LUDSettings::Instance().FadeSpeed = 0.5f;
    WriteScene("LevelSelection", scene.dump());
    world->LoadScene("LevelSelection");
    Frame();
    // Drops the change to LevelSelection itself, leaving only what the buttons cause.
    scenes.clear();
    return engine::FindObjectOfType<LUD_LevelSelection>();
  }

  // Levels count from 1 and the vector from 0. A level without a button makes at() throw, so tests
  // check the size first where the count matters.
  static ui::Button* ButtonOf(LUD_LevelSelection* s, int level) { return s->LevelButtons.at(level - 1).get(); }
  static ui::Text* LabelOf(LUD_LevelSelection* s, int level) {
    return ButtonOf(s, level)->gameObject().Find("Text")->GetComponent<ui::Text>();
  }
  // Reads the lock's own switch, so the answer does not depend on whether its parents are shown.
  static bool LockShown(LUD_LevelSelection* s, int level) {
    return ButtonOf(s, level)->gameObject().Find("Lock")->activeSelf();
  }

  // Names of the scenes made active since Open returned, in order; a second change would show as a
  // second entry.
  std::vector<std::string> scenes;
};

struct LockCase {
  const char* name;
  bool lock;
  int savedLevel;
  int buttons;
  int open;      // levels 1..open are open
  int selected;  // the level the screen opens on
};
// Makes a failing case print its name, where the test library would otherwise dump the struct's
// bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LevelLocksTest : public LevelSelectionTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocksTest, OpenLevelsFollowTheProgressAndTheLastOpenIsChosen) {
  const LockCase& c = GetParam();
  // The playable count stays at 10 in every case, so with twelve buttons levels 11 and 12 are
  // beyond it and stay locked whatever the progress.
  LUD_LevelSelection* s = Open(Screen(c.buttons), c.savedLevel, 10, c.lock);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->LevelButtons.size(), static_cast<size_t>(c.buttons));
  for (int k = 1; k <= c.buttons; ++k) {
    SCOPED_TRACE("level " + std::to_string(k));
    const bool open = k <= c.open;
    EXPECT_EQ(ButtonOf(s, k)->interactable, open);
    EXPECT_EQ(LabelOf(s, k)->enabled(), open);  // a locked level shows no number
    // The number is written on locked levels too; only the label's drawing is switched off.
    EXPECT_EQ(LabelOf(s, k)->text, std::to_string(k));
    EXPECT_EQ(LockShown(s, k), !open);
  }
  EXPECT_EQ(GameManager::Instance().CurrentLevel, c.selected);
  EXPECT_EQ(s->InfoText->text, "Description of level " + std::to_string(c.selected));
  engine::GameObject* frame = s->HighlightState.get();
  ASSERT_TRUE(frame && frame->activeSelf());
  // The frame is moved under the chosen button, so it follows that button's place in the rows.
  EXPECT_EQ(frame->parent(), &ButtonOf(s, c.selected)->gameObject());
  auto* rect = frame->GetComponent<ui::RectTransform>();
  // Anchors at the parent's corners with zero offsets stretch the frame over the whole button at
  // any size, replacing the fixed centred box it had in the scene file.
  EXPECT_EQ(rect->anchorMin, engine::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
  EXPECT_EQ(rect->offsetMin(), engine::Vec2(0, 0));
  EXPECT_EQ(rect->offsetMax(), engine::Vec2(0, 0));
}

// With locks on, the last open level is the stored one kept between 1 and 10: 4 stays 4, 12 and
// INT_MAX become 10, 0 and -7 become 1. With locks off the stored 4 is ignored: all ten levels are
// open and the screen starts on level 1.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelLocksTest,
    testing::Values(LockCase{"ReachedFour", true, 4, 10, 4, 4}, LockCase{"ReachedTwelveOfTen", true, 12, 10, 10, 10},
                    LockCase{"MoreButtonsThanPlayable", true, 12, 12, 10, 10},
                    LockCase{"NoLocks", false, 4, 10, 10, 1}, LockCase{"StoredZero", true, 0, 10, 1, 1},
                    LockCase{"StoredNegative", true, -7, 10, 1, 1}, LockCase{"StoredHuge", true, INT_MAX, 10, 10, 10}),
    [](const testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

TEST_F(LevelSelectionTest, ButtonsAreNumberedInHierarchyOrderAndHiddenOnesAreNoLevels) {
  LUD_LevelSelection* s = Open(Screen(6), 6);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->LevelButtons.size(), 6u);
  // Row0 holds the first four, Row1 the next two; their old names ran backwards.
  engine::GameObject* panel = s->LevelsPanel.get();
  // The screen renames each button to its level number, so the new path shows both the order and
  // the row: the fifth button is the first of Row1.
  EXPECT_EQ(&ButtonOf(s, 1)->gameObject(), panel->Find("Row0/1"));
  EXPECT_EQ(&ButtonOf(s, 4)->gameObject(), panel->Find("Row0/4"));
  EXPECT_EQ(&ButtonOf(s, 5)->gameObject(), panel->Find("Row1/5"));
  EXPECT_EQ(&ButtonOf(s, 6)->gameObject(), panel->Find("Row1/6"));
  // The hidden button kept its old name, so it was neither numbered nor counted among the six.
  EXPECT_NE(panel->Find("Spare"), nullptr);
}

TEST_F(LevelSelectionTest, TapChoosesTheLevelMovesTheFrameAndPlaysTheSound) {
  LUD_LevelSelection* s = Open(Screen(10), 4);
  ASSERT_NE(s, nullptr);
  LUD_SFXController* sfx = LUD_SFXController::Instance().get();
  ASSERT_NE(sfx, nullptr);
  EXPECT_TRUE(sfx->Initialized);  // the menu music runs
  EXPECT_EQ(sfx->BGAudioSource->clip(), sfx->MenusMusic);

  // The screen opened on level 4, the last open one, so choosing 2 has to move the selection, the
  // text and the frame.
  ButtonOf(s, 2)->Press();
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(s->InfoText->text, "Description of level 2");
  EXPECT_EQ(s->HighlightState->parent(), &ButtonOf(s, 2)->gameObject());
  EXPECT_EQ(sfx->SFXAudioSource->clip(), sfx->ButtonPress);
  // Going back to a lower level changes the selection only; levels 3 and 4 stay open.
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(ButtonOf(s, k)->interactable) << k;

  // Press respects `interactable`, so a locked button never reaches the selection code.
  ButtonOf(s, 7)->Press();  // locked: nothing happens
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(s->HighlightState->parent(), &ButtonOf(s, 2)->gameObject());
}

TEST_F(LevelSelectionTest, MissingDescriptionsAreReportedAndShowNothing) {
  // All ten levels are open but only 1 to 3 are described, so the starting level is already past
  // the end of the list.
  LUD_LevelSelection* s = Open(Screen(10, 3), 10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->InfoText->text, "");  // level 10, the starting one, has none
  ButtonOf(s, 2)->Press();
  EXPECT_EQ(s->InfoText->text, "Description of level 2");
  // Level 10 was reported while the screen opened; clearing that leaves level 5 as the only error
  // counted below.
  engine::Log::ClearCaptured();
  ButtonOf(s, 5)->Press();
  // The text is emptied, so the description of level 2 does not stay up beside level 5.
  EXPECT_EQ(s->InfoText->text, "");
  // A missing description does not stop the choice itself.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 5);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Level->5"), std::string::npos) << Errors()[0];
}

TEST_F(LevelSelectionTest, SwitchesHideThePanelAndTheNumbersButTheDescriptionIsStillSet) {
  Json scene = Screen(10);
  scene["objects"][0]["components"][0]["EnableLevelInfo"] = false;
  scene["objects"][0]["components"][0]["EnableDynamicLabels"] = false;
  LUD_LevelSelection* s = Open(scene, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->InfoPanel->activeSelf());
  // Hiding the panel does not skip filling in its text.
  EXPECT_EQ(s->InfoText->text, "Description of level 3");
  for (int k = 1; k <= 10; ++k) {
    // Levels 1 to 3 are open here, yet their labels are off as well: the switch outweighs the lock
    // state.
    EXPECT_FALSE(LabelOf(s, k)->enabled()) << k;
    // Still the text from the scene file, so no number was written at all.
    EXPECT_EQ(LabelOf(s, k)->text, "?") << k;
  }
}

struct NextCase {
  const char* name;
  bool loadingScreen;
  // The first scene to become active after the tap, which is LoadingScreen when the change goes
  // through it.
  const char* arrival;
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class LevelNextTest : public LevelSelectionTest, public testing::WithParamInterface<NextCase> {};

TEST_P(LevelNextTest, DoubleTapOnNextChangesTheSceneOnce) {
  Json scene = Screen(10);
  // Screen() leaves this switch out, so each case sets it.
  scene["objects"][0]["components"][0]["EnableLoadingScreen"] = GetParam().loadingScreen;
  LUD_LevelSelection* s = Open(scene, 4);
  ASSERT_NE(s, nullptr);
  // A level other than the starting 4, to see that the player's choice is what survives the scene
  // change.
  ButtonOf(s, 3)->Press();
  // All three calls come before any frame has run, so the transition is still pending when the
  // later ones arrive and they must not replace its target.
  s->NextButton();
  s->NextButton();
  s->BackButton();  // the first tap was final
  // Already set by the tap itself, before the fade has run.
  EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::LevelSelection);
  RunFor(2.0);  // both fades (0.5 s each) and time for a second change
  EXPECT_EQ(scenes, std::vector<std::string>{GetParam().arrival});
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  if (GetParam().loadingScreen) {
    // The real destination is handed over here, for the loading screen to go on to.
    EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::PlayerSelection);
  }
}

INSTANTIATE_TEST_SUITE_P(Next, LevelNextTest,
                         testing::Values(NextCase{"Direct", false, "PlayerSelection"},
                                         NextCase{"ThroughLoadingScreen", true, "LoadingScreen"}),
                         [](const testing::TestParamInfo<NextCase>& i) { return std::string(i.param.name); });

TEST_F(LevelSelectionTest, BackGoesToThePreviousSceneOnceAndNeverThroughTheLoadingScreen) {
  Json scene = Screen(10);
  // Switched on to show that only the next button takes notice of it: going back leads straight to
  // MainMenu.
  scene["objects"][0]["components"][0]["EnableLoadingScreen"] = true;
  LUD_LevelSelection* s = Open(scene);
  ASSERT_NE(s, nullptr);
  s->BackButton();
  s->BackButton();
  // Ignored like the second back, since whichever button comes first settles the destination.
  s->NextButton();
  RunFor(2.0);
  EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
}

TEST_F(LevelSelectionTest, ShippedSceneOpensLevelOneOfAFreshGame) {
  // Open is not used here: the settings stay as shipped, and with no save file written the
  // progress is that of a new game.
  GameManager::Instance().InitializeGame();
  world->LoadScene("LevelSelection");
  Frame();
  for (const auto& e : Errors())
    // The menus' pictures are drawn separately; anything else is the scene's fault.
    if (e.rfind("Picture resource", 0) != 0) ADD_FAILURE() << e;
  auto* s = engine::FindObjectOfType<LUD_LevelSelection>();
  ASSERT_NE(s, nullptr);
  // The count comes from the settings, while buttons and descriptions come from the scene file.
  // The three have to be changed together when levels are added.
  const int levels = LUDSettings::GetPlayableLevels();
  ASSERT_EQ(s->LevelButtons.size(), static_cast<size_t>(levels));
  ASSERT_EQ(s->LevelInfo.size(), static_cast<size_t>(levels));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_TRUE(ButtonOf(s, 1)->interactable);
  for (int k = 2; k <= levels; ++k) EXPECT_FALSE(ButtonOf(s, k)->interactable) << k;
  // The names the scripted player taps.
  for (const char* name : {"NextButton", "BackButton"}) {
    engine::GameObject* o = world->FindObjectByName(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->GetComponent<ui::Button>(), nullptr) << name;
  }
  // The renaming worked on the shipped hierarchy too.
  EXPECT_NE(s->LevelsPanel->Find("1"), nullptr);
  // Every level's button fits in the panel, clear of the others.
  ui::UiSystem::Get().Layout();
  // Screen rectangles are read after the layout pass above, which gives them their final places.
  const ui::Rect panel = s->LevelsPanel->GetComponent<ui::RectTransform>()->screenRect();
  std::vector<ui::Rect> seen;
  for (int k = 1; k <= levels; ++k) {
    const ui::Rect r = ButtonOf(s, k)->gameObject().GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.xMax() <= panel.xMax() && r.yMax() <= panel.yMax()) << k;
    // The overlap's area is zero when either side is, so buttons that merely touch pass. Each
    // button is compared with those before it, which covers every pair once.
    for (const ui::Rect& other : seen) EXPECT_EQ(ui::Intersect(r, other).w * ui::Intersect(r, other).h, 0) << k;
    seen.push_back(r);
  }
}

// The shipped screen over a best-records file: each won, open level shows its best.
TEST_F(LevelSelectionTest, WonLevelsShowTheirBestStarsAndFlipsFromTheRecordsFile) {
  // The file must be written before Load reads it, and Load must run before the scene opens,
  // because the buttons take their bests from the loaded records.
  ASSERT_TRUE(engine::Files::WriteAtomic(BestRecords::GetPath(), R"({"Levels": [
      {"Level": 1, "Stars": 3, "Flips": 12}, {"Level": 2, "Stars": 1, "Flips": 1},
      {"Level": 4, "Stars": 2, "Flips": 0}, {"Level": 6, "Stars": 3, "Flips": 9}]})"));
  BestRecords::Instance().Load();
  GameManager::Instance().InitializeGame();
  // Opens levels 1 to 5, which leaves level 6 locked in spite of its record.
  SaveData::Instance()->Level = 5;
  world->LoadScene("LevelSelection");
  Frame();
  auto* s = engine::FindObjectOfType<LUD_LevelSelection>();
  ASSERT_NE(s, nullptr);
  struct Shown {
    int level;
    const char* stars;  // nullptr: nothing shown
    const char* flips;
  };
  // Level 3 was never won; level 6 has a record but is locked (progress from before a reset).
  const Shown expected[] = {{1, "\u2605\u2605\u2605", "12 flips"}, {2, "\u2605\u2606\u2606", "1 flip"},
                            {3, nullptr, nullptr}, {4, "\u2605\u2605\u2606", "0 flips"},
                            {5, nullptr, nullptr}, {6, nullptr, nullptr}};
  for (const Shown& e : expected) {
    SCOPED_TRACE(e.level);
    engine::GameObject& b = ButtonOf(s, e.level)->gameObject();
    engine::GameObject* stars = b.Find("Stars");
    engine::GameObject* flips = b.Find("Flips");
    // Every button has both labels, so a level with nothing to show hides them and does not lack
    // them.
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(flips, nullptr);
    EXPECT_EQ(stars->activeInHierarchy(), e.stars != nullptr);
    EXPECT_EQ(flips->activeInHierarchy(), e.flips != nullptr);
    // The text of a hidden label is left unchecked; only its being hidden matters.
    if (e.stars) {
      EXPECT_EQ(stars->GetComponent<ui::Text>()->text, e.stars);
    }
    if (e.flips) {
      EXPECT_EQ(flips->GetComponent<ui::Text>()->text, e.flips);
    }
    // The number stays the button's label.
    EXPECT_EQ(b.Find("Text")->GetComponent<ui::Text>()->text, std::to_string(e.level));
  }
}

TEST_F(LevelSelectionTest, ATapOnALockedLevelShakesItAndSaysWhatOpensIt) {
  GameManager::Instance().InitializeGame();
  // Levels 1 to 3 are open, which makes 4 the first locked one.
  SaveData::Instance()->Level = 3;
  world->LoadScene("LevelSelection");
  Frame();
  auto* s = engine::FindObjectOfType<LUD_LevelSelection>();
  ASSERT_NE(s, nullptr);
  ui::UiSystem& ui = ui::UiSystem::Get();
  // Lays the screen out again before each reading, so the point matches where the button is now.
  // Tapping a point goes through the screen's input handling, which a locked button needs here:
  // Press on it does nothing.
  auto centre = [&](int level) {
    ui.Layout();
    return ButtonOf(s, level)->gameObject().GetComponent<ui::RectTransform>()->screenRect().center();
  };
  auto* rect = ButtonOf(s, 4)->gameObject().GetComponent<ui::RectTransform>();
  // Kept before any tap, as the shake moves the button away from it.
  const engine::Vec2 rest = rect->anchoredPosition;
  // Null if the notice is already showing, so the assertion below checks the hidden start and the
  // pointer in one go.
  engine::GameObject* notice = s->LockedNotice->gameObject().activeSelf() ? nullptr : &s->LockedNotice->gameObject();
  ASSERT_NE(notice, nullptr) << "the notice starts hidden";

  // An open level is chosen as before, without a word.
  ui.Tap(centre(2));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_FALSE(notice->activeInHierarchy());

  ui.Tap(centre(4));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);  // nothing chosen
  EXPECT_TRUE(notice->activeInHierarchy());
  EXPECT_EQ(s->LockedNotice->text, "Win level 3 to open level 4");
  // One short frame stops in the middle of the shake; after a longer run the button would be back
  // at rest.
  Frame(0.03);
  EXPECT_NE(rect->anchoredPosition.x, rest.x);  // it wobbles
  // The shake is sideways only.
  EXPECT_EQ(rect->anchoredPosition.y, rest.y);
  RunFor(0.5);
  // Compared exactly: the shake has to put the old position back, since a small remainder would
  // add up over repeated taps.
  EXPECT_EQ(rect->anchoredPosition.x, rest.x);  // and comes to rest where it was

  ui.Tap(centre(7));
  // The notice names the level just before the tapped one, 7 - 1 = 6, even though the player has
  // only reached level 3.
  EXPECT_EQ(s->LockedNotice->text, "Win level 6 to open level 7");
}

}  // namespace
