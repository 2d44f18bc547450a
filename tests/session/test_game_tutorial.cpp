/*
 * Builds small scenes as JSON, starts a tutorial component in them and judges it from outside: by
 * which widgets are shown, where the targets hang, the time scale and the count of open
 * objectives. TutorialScene turns a list of step numbers into pop-ups, targets and instructions,
 * and Start builds that scene and returns the component. Tests then alternate between RunFor,
 * which lets the opening delay pass, and Confirm, which presses a pop-up's button. All of them
 * share the session manager behind gm(), so the objective count has to be set before the scene is
 * built.
 */
#include <gtest/gtest.h>

#include "SessionScene.h"
#include "engine/Time.h"
#include "gameplay/session/GameTutorial.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

using namespace session_test;

namespace {

// Anchors and pivot are all zero, so x and y are the plain offset of the widget's own zero corner
// from its parent's. The RectTransform must stay the first component, because TutorialScene
// changes it by index.
Json Widget(const std::string& name, float x, float y, Json children = Json::array()) {
  Json o = {{"name", name},
            {"components",
             {{{"type", "RectTransform"},
               {"anchorMin", {0, 0}},
               {"anchorMax", {0, 0}},
               {"pivot", {0, 0}},
               {"anchoredPosition", {x, y}},
               {"sizeDelta", {120, 60}}},
              {{"type", "Image"}}}}};
  // The key is left out for a widget without children, so leaf objects carry no empty list.
  if (!children.empty()) o["children"] = children;
  return o;
}

// All pop-ups stand at x 600, clear of the targets, which span 100 to 220. The button is what
// Confirm presses, so the child must keep the name OK.
Json PopUp(const std::string& name, float y) {
  Json ok = Widget("OK", 10, 10);
  ok["components"].push_back({{"type", "Button"}});
  return Widget(name, 600, y, Json::array({ok}));
}

// A canvas with three targets, three pop-ups and the dimmed panel, and a tutorial whose
// steps carry `ids` (one instruction per id, in order).
Json TutorialScene(const std::vector<int>& ids, float delay = 0.5f, float timeScale = 0.25f) {
  Json steps = Json::array();
  // There are three targets however many ids are given, so a fourth id would point at a target
  // that is not in the scene.
  Json ui = Json::array({Widget("Target1", 100, 100), Widget("Target2", 100, 200), Widget("Target3", 100, 300)});
  Json panel = Widget("Panel", 0, 0);
  // Anchors from 0,0 to 1,1 with no extra size stretch the panel over the whole canvas.
  panel["components"][0]["anchorMax"] = {1, 1};
  panel["components"][0]["sizeDelta"] = {0, 0};
  ui.push_back(panel);
  for (size_t i = 0; i < ids.size(); ++i) {
    // Names count from 1 while the index counts from 0: the first id gives Pop1 at y 100, aimed at
    // Target1.
    const std::string n = std::to_string(i + 1);
    ui.push_back(PopUp("Pop" + n, 100.0f * static_cast<float>(i + 1)));
    steps.push_back({{"QueueID", ids[i]}, {"Instruction", "UI/Pop" + n}, {"TargetObject", "UI/Target" + n}});
  }
  Json canvas = {{"name", "UI"},
                 {"components",
                  {{{"type", "Canvas"}},
                   {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
                 {"children", ui}};
  Json tutorial = {{"name", "Tutorial"},
                   {"components",
                    {{{"type", "GameTutorial"},
                      {"InstructionDelay", delay},
                      {"TimeScale", timeScale},
                      {"Instructions", steps},
                      {"TutorialPanel", "UI/Panel"}}}}};
  return {{"objects", Json::array({canvas, tutorial})}};
}

class GameTutorialTest : public SessionTest {
 protected:
  // One open objective is set before the build, so completion shows as a drop to 0 even when the
  // tutorial finishes during its own start.
  GameTutorial* Start(const Json& scene) {
    gm().Objectives = 1;
    Build(scene);
    return Find("Tutorial")->GetComponent<GameTutorial>();
  }
  // The pop-up's own button, as a tap would press it.
  void Confirm(const std::string& popUp) { Find("UI/" + popUp + "/OK")->GetComponent<ui::Button>()->Press(); }
};

TEST_F(GameTutorialTest, ThreeStepsOpenHalfASecondApartAndTheLastConfirmationCompletes) {
  GameTutorial* t = Start(TutorialScene({1, 2, 3}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->count, 1);
  EXPECT_FALSE(Shown("UI/Panel"));
  // Measured while the target still hangs under the canvas; once lifted it is found under another
  // path.
  const ui::Rect before = Find("UI/Target1")->GetComponent<ui::RectTransform>()->screenRect();
  // 0.4 s is short of the 0.5 s delay, and the next 0.15 s bring the total to 0.55 s, just past
  // it.
  RunFor(0.4);
  EXPECT_FALSE(Shown("UI/Pop1"));
  RunFor(0.15);
  EXPECT_TRUE(Shown("UI/Panel"));
  EXPECT_TRUE(Shown("UI/Pop1"));
  EXPECT_FALSE(Shown("UI/Pop2"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  // The target is lifted above the panel and stays where it was on screen.
  ASSERT_NE(Find("UI/Panel/Target1"), nullptr);
  Frame();
  const ui::Rect lifted = Find("UI/Panel/Target1")->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_NEAR(lifted.x, before.x, 1e-3f);
  EXPECT_NEAR(lifted.y, before.y, 1e-3f);
  EXPECT_NEAR(lifted.w, before.w, 1e-3f);

  Confirm("Pop1");
  // No frame runs between the press and these checks: speed, panel and parent are restored within
  // the press itself.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("UI/Panel"));
  ASSERT_NE(Find("UI/Target1"), nullptr);  // back under its own parent
  // The count moves on with the confirmation, half a second before the second pop-up opens.
  EXPECT_EQ(t->count, 2);
  RunFor(0.55);
  EXPECT_TRUE(Shown("UI/Pop2"));
  EXPECT_FALSE(Shown("UI/Pop1"));
  EXPECT_NE(Find("UI/Panel/Target2"), nullptr);

  Confirm("Pop2");
  RunFor(0.55);
  EXPECT_TRUE(Shown("UI/Pop3"));
  // Two of three steps are confirmed here, and the objective is still open: only the last
  // confirmation closes it.
  EXPECT_EQ(gm().Objectives, 1);
  Confirm("Pop3");
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("UI/Panel"));
  EXPECT_NE(Find("UI/Target3"), nullptr);
  // There is no fourth step, so the count stays on the last one.
  EXPECT_EQ(t->count, 3);
}

TEST_F(GameTutorialTest, TwoInstructionsOfTheSameNumberOpenTogether) {
  // The second and third instructions share number 2, so one confirmation of Pop1 has to bring up
  // both and lift both targets.
  Start(TutorialScene({1, 2, 2}));
  RunFor(0.55);
  EXPECT_TRUE(Shown("UI/Pop1"));
  EXPECT_FALSE(Shown("UI/Pop2"));
  EXPECT_FALSE(Shown("UI/Pop3"));
  Confirm("Pop1");
  RunFor(0.55);
  EXPECT_FALSE(Shown("UI/Pop1"));
  EXPECT_TRUE(Shown("UI/Pop2"));
  EXPECT_TRUE(Shown("UI/Pop3"));
  EXPECT_NE(Find("UI/Panel/Target2"), nullptr);
  EXPECT_NE(Find("UI/Panel/Target3"), nullptr);
}

TEST_F(GameTutorialTest, EmptyTutorialCompletesItsObjectiveAtStart) {
  // With no ids there is nothing to confirm, so the objective falls from 1 to 0 without the test
  // running any time after the build.
  GameTutorial* t = Start(TutorialScene({}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_EQ(t->count, 0);
  EXPECT_FALSE(Shown("UI/Panel"));
}

TEST_F(GameTutorialTest, SpecifyIndexNumbersTheStepsInListOrder) {
  // Duplicates and a zero show that the old numbers play no part: 7, 7, 0 becomes 1, 2, 3.
  GameTutorial* t = Start(TutorialScene({7, 7, 0}));
  ASSERT_NE(t, nullptr);
  t->SpecifyIndex();
  ASSERT_EQ(t->Instructions.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(t->Instructions[k].QueueID, k + 1);
  t->Instructions.clear();
  t->SpecifyIndex();  // nothing to number
  EXPECT_TRUE(t->Instructions.empty());
}

}  // namespace
