/*
 * Runs scene transitions frame by frame over small scenes and checks that the scene changes behind
 * a complete cover. A transition starts with LoadScene, which keeps the name in SceneName and adds
 * a handler to OnSceneLoaded; at the end of the cover the handler loads that scene, removes itself
 * and sets the trigger that uncovers. The fixture records each scene change in `loads`, emptied
 * once Menu is open, so a test sees just the changes it caused. A last fixture without a fader
 * checks that the scene changes all the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/AnimFixture.h"
#include "anim/Animator.h"
#include "core/SharedUtils.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "fader/ScreenFader.h"
#include "menus/FadeEvents.h"
#include "menus/FadeSystem.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

using namespace engine;

namespace {

// The shipped fader templates and controller, with scenes of the test's own.
class FadeSystemTest : public testing_support::AnimWorldTest {
 protected:
  FadeSystemTest() : AnimWorldTest(true) {
    WriteScene("Menu", R"({ "objects": [ { "template": "TolvarInteractive/FadeSystem/FadeSystem" },
                                         { "name": "MenuThing" } ] })");
    // A later scene that brings its own FadeSystem (with a child, to see the whole object go).
    WriteScene("Levels", R"({ "objects": [ { "name": "SecondFadeSystem", "components": [ { "type": "FadeSystem" } ],
                                             "children": [ { "name": "Extra" } ] },
                                           { "name": "LevelsThing" } ] })");
    // Has no FadeSystem of its own, so a fader still working after this load must have come from
    // the earlier scene.
    WriteScene("Next", R"({ "objects": [ { "name": "NextThing" } ] })");
    world->activeSceneChanged.Add(HandlerKey::Named(this, "changed"),
                                  [this](SceneInfo, SceneInfo to) { loads.push_back(to.name); });
    world->LoadScene("Menu");
    Frame();
    // Opening Menu was recorded too, as the handler was added before it.
    loads.clear();
  }

  // Asks for the instance at each call, so it stays right after a test has replaced the world.
  FadeSystem* fs() { return FadeSystem::Instance().get(); }
  ui::Image* cover() {
    GameObject* c = fs()->fadeAnim->gameObject().Find("Cover");
    return c ? c->GetComponent<ui::Image>() : nullptr;
  }
  // Runs frames until the cover is up; false if it never came.
  bool RunUntilCovered(double limit = 3.0) {
    // Counts sixtieths of a second: the default of 3.0 allows about 180 frames.
    for (double t = 0; t < limit; t += 1.0 / 60) {
      Frame();
      // FadeIn is the uncovering state. It counts as well because the animator may already have
      // left Covered when the frame ends.
      if (fs()->fadeAnim->IsInState("FadeIn") || fs()->fadeAnim->IsInState("Covered")) return true;
    }
    return false;
  }

  std::vector<std::string> loads;
};

TEST_F(FadeSystemTest, CreationMakesTheFaderForTheOrientationAndSurvivesLoads) {
  ASSERT_NE(fs(), nullptr);
  // Loading another scene does not take the persistent scene's objects with it.
  EXPECT_EQ(fs()->gameObject().scene(), &world->persistentScene());
  ASSERT_TRUE(fs()->fadeAnim);
  GameObject& fader = fs()->fadeAnim->gameObject();
  EXPECT_EQ(fader.name(), "Fader (Landscape)");
  EXPECT_EQ(fader.parent(), &fs()->gameObject());
  EXPECT_NE(fader.GetComponent<FadeEvents>(), nullptr);
  EXPECT_EQ(fs()->fadeAnim->currentStateName(), "Idle");
  EXPECT_FALSE(fader.Find("Cover")->activeSelf());  // clear: nothing shown, no touch caught

  // The other orientation, in a fresh process.
  world.reset();
  WorldConfig cfg;
  cfg.clock = &clock;
  cfg.headless = true;
  cfg.dataDir = data.path();
  cfg.assetRoots = {assets.path(), TROOPER_ASSETS_DIR};
  world = std::make_unique<World>(cfg);
  // Must be set before the component is added, since the fader is picked at creation.
  TolvarInteractive::Shared::SharedUtils::GameOrientation() = TolvarInteractive::Shared::Orientation::Portrait;
  CreateObject("FadeSystem")->AddComponent<FadeSystem>();
  ASSERT_TRUE(fs() && fs()->fadeAnim);
  EXPECT_EQ(fs()->fadeAnim->gameObject().name(), "Fader (Portrait)");
  EXPECT_EQ(fs()->fadeAnim->gameObject().GetComponent<ui::Canvas>()->referenceResolution, Vec2(720, 1280));
}

TEST_F(FadeSystemTest, TransitionCoversLoadsAndUncovers) {
  fs()->LoadScene("Next");
  EXPECT_EQ(fs()->SceneName, "Next");
  EXPECT_EQ(fs()->OnSceneLoaded.Count(), 1u);
  RunFor(0.25);
  // Half of the 0.5 s cover. One frame adds about 0.033, so the tolerance is about one and a half
  // frames.
  EXPECT_NEAR(cover()->color.a, 0.5f, 0.05f);
  EXPECT_TRUE(cover()->gameObject().activeSelf());
  EXPECT_TRUE(loads.empty());  // not before the cover is complete
  ASSERT_TRUE(RunUntilCovered());
  EXPECT_EQ(loads, (std::vector<std::string>{"Next"}));
  EXPECT_TRUE(fs()->SceneName.empty());
  EXPECT_FALSE(fs()->OnSceneLoaded.HasListeners());
  EXPECT_NE(world->FindObjectByName("NextThing"), nullptr);
  EXPECT_GT(cover()->color.a, 0.9f);  // uncovering starts over the new scene
  // Uncovering takes 0.5 s; the rest is margin.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(cover()->color.a, 0.0f);
  EXPECT_FALSE(cover()->gameObject().activeSelf());
  EXPECT_EQ(fs()->fadeAnim->currentStateName(), "Idle");
}

// Levels brings a FadeSystem of its own, which must give way together with its child while the
// first stays the instance.
TEST_F(FadeSystemTest, SecondFadeSystemIsDestroyedAtCreationAndTheFirstKeepsWorking) {
  FadeSystem* first = fs();
  first->LoadScene("Levels");
  ASSERT_TRUE(RunUntilCovered());
  ASSERT_EQ(loads, (std::vector<std::string>{"Levels"}));
  EXPECT_EQ(fs(), first);
  EXPECT_EQ(world->FindObjectByName("SecondFadeSystem"), nullptr);
  EXPECT_EQ(world->FindObjectByName("Extra"), nullptr);
  EXPECT_NE(world->FindObjectByName("LevelsThing"), nullptr);
  EXPECT_EQ(world->FindObjectsOfType<FadeSystem>().size(), 1u);

  // Lets the uncovering end. Otherwise RunUntilCovered would return at once below, still seeing
  // the FadeIn state of the first transition.
  RunFor(1.0);
  first->LoadScene("Next");
  ASSERT_TRUE(RunUntilCovered());
  EXPECT_EQ(loads, (std::vector<std::string>{"Levels", "Next"}));
}

TEST_F(FadeSystemTest, TwoCallsBeforeTheCoverEndsLoadTheSecondSceneOnce) {
  struct Case {
    const char* name;
    double gap;  // seconds between the two calls
  };
  for (const Case& c : {Case{"same frame", 0.0}, Case{"later frame", 0.2}}) {
    SCOPED_TRACE(c.name);
    // The second case starts in Next, where the first one ended; loading Next again is still
    // recorded as a change.
    loads.clear();
    fs()->LoadScene("Levels");
    RunFor(c.gap);
    fs()->LoadScene("Next");
    // Each call adds a handler, but they share one SceneName, so the later name replaces Levels.
    EXPECT_EQ(fs()->OnSceneLoaded.Count(), 2u);
    EXPECT_EQ(fs()->SceneName, "Next");
    ASSERT_TRUE(RunUntilCovered());
    RunFor(1.0);
    EXPECT_EQ(loads, (std::vector<std::string>{"Next"}));
    // Both handlers ran (each removes itself and sets the uncovering trigger): none is
    // left, and the screen ends uncovered.
    EXPECT_EQ(fs()->OnSceneLoaded.Count(), 0u);
    EXPECT_EQ(fs()->fadeAnim->currentStateName(), "Idle");
    // A trigger left over from the second handler could start the next uncovering too early.
    EXPECT_FALSE(fs()->fadeAnim->IsTriggerSet("FadeIn"));
    EXPECT_FLOAT_EQ(cover()->color.a, 0.0f);
  }
}

TEST_F(FadeSystemTest, NoNameCoversAndUncoversWithoutASceneChange) {
  // The handle tells a reload of Menu from no load at all, which the scene's name could not.
  int handle = world->activeScene().handle();
  fs()->LoadScene("");
  EXPECT_TRUE(fs()->SceneName.empty());
  ASSERT_TRUE(RunUntilCovered());
  RunFor(1.0);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(world->activeScene().handle(), handle);
  EXPECT_NE(world->FindObjectByName("MenuThing"), nullptr);
  EXPECT_EQ(fs()->fadeAnim->currentStateName(), "Idle");
  EXPECT_FALSE(fs()->OnSceneLoaded.HasListeners());
}

TEST_F(FadeSystemTest, FadeEventsWithoutListenersDoesNothing) {
  auto* events = fs()->fadeAnim->gameObject().GetComponent<FadeEvents>();
  events->OnFadeCompleted();  // no transition pending
  Frame();
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(fs()->fadeAnim->currentStateName(), "Idle");
}

TEST_F(FadeSystemTest, BothFadesRunInRealTimeWhileTheGameIsAlmostStopped) {
  // The 3.1 s of real time run below amount to about 0.00003 s of game time, far under the limit
  // checked at the end.
  Time::SetTimeScale(0.00001f);
  const double gameTime = Time::time();
  // The kit's chain and an animated transition side by side.
  fader::ScreenFader& kit = fader::ScreenFader::Get().FadeToBlack(1.5f).LoadScene("Levels").FadeBack(1.5f);
  // Without a name this transition loads nothing, so the one change recorded below is the kit's.
  fs()->LoadScene("");
  RunFor(1.1);
  EXPECT_EQ(fs()->fadeAnim->currentStateName(), "Idle");  // covered and uncovered: 0.5 s each
  EXPECT_NEAR(kit.alpha(), 1.1f / 1.5f, 0.03f);
  RunFor(0.45);
  EXPECT_EQ(loads, (std::vector<std::string>{"Levels"}));
  EXPECT_NEAR(kit.alpha(), 1.0f, 0.03f);  // the fade back has just begun
  // Brings the total to 3.1 s, just past the kit's two fades of 1.5 s.
  RunFor(1.55);
  EXPECT_FALSE(kit.busy());
  EXPECT_FLOAT_EQ(kit.alpha(), 0.0f);
  // Levels' own FadeSystem is removed at creation even when another fader loads the scene.
  EXPECT_EQ(fs(), world->FindObjectOfType<FadeSystem>());  // the kit's load left it alone
  EXPECT_LT(Time::time() - gameTime, 0.001);
}

// No fader template among the assets: nothing would report the cover's end.
class FadeSystemWithoutFaderTest : public testing_support::AnimWorldTest {};

// With no animator to report a complete cover, LoadScene must not wait for one: the scene is there
// after a single frame, and name and handler are cleared as after a normal transition.
TEST_F(FadeSystemWithoutFaderTest, SceneStillChangesUnfaded) {
  WriteScene("Next", R"({ "objects": [ { "name": "NextThing" } ] })");
  auto* fs = CreateObject("FadeSystem")->AddComponent<FadeSystem>();
  EXPECT_FALSE(fs->fadeAnim);
  fs->LoadScene("Next");
  Frame();
  EXPECT_EQ(world->activeScene().name(), "Next");
  EXPECT_FALSE(fs->OnSceneLoaded.HasListeners());
  EXPECT_TRUE(fs->SceneName.empty());
}

}  // namespace
