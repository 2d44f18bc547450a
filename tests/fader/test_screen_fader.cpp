/*
 * Tests the screen fader: one object that outlives scene loads, runs a queue of fades and loads in
 * real time, and draws a cover over the whole screen. Calls chain on the fader and each step waits
 * for the one before it, so the tests advance time in parts and compare the alpha with the share
 * of the fade that has passed. The last test follows the cover into the renderer's list of 2D
 * quads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/AnimFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "fader/FaderSystem.h"
#include "fader/ScreenFader.h"
#include "render/RenderSystem.h"

using namespace engine;
using fader::ScreenFader;

namespace {

class ScreenFaderTest : public testing_support::AnimWorldTest {
 protected:
  // The load is followed by a frame so that First is the active scene before a test begins.
  ScreenFaderTest() {
    WriteScene("First", R"({ "objects": [ { "name": "FirstThing" } ] })");
    WriteScene("Second", R"({ "objects": [ { "name": "SecondThing" } ] })");
    world->LoadScene("First");
    Frame();
  }
  int Count(const std::string& name) {
    int n = 0;
    world->ForEachObject([&](GameObject& o) { n += o.name() == name; });
    return n;
  }
};

TEST_F(ScreenFaderTest, GetCreatesOneFaderThatSurvivesLoads) {
  EXPECT_EQ(ScreenFader::Find(), nullptr);
  ScreenFader& f = ScreenFader::Get();
  EXPECT_EQ(&ScreenFader::Get(), &f);
  EXPECT_EQ(Count("ScreenFader"), 1);
  // Living in the persistent scene is what lets the fader outlast the load further down.
  EXPECT_EQ(f.gameObject().scene(), &world->persistentScene());
  EXPECT_EQ(f.color, Color::Black());
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
  EXPECT_FALSE(f.busy());
  world->LoadScene("Second");
  Frame();
  EXPECT_EQ(&ScreenFader::Get(), &f);
  EXPECT_EQ(Count("ScreenFader"), 1);
}

TEST_F(ScreenFaderTest, FaderPlacedInASceneIsUsedAndALaterSecondOneRemoved) {
  WriteScene("WithFader", R"({ "objects": [ { "name": "Curtain", "components": [
      { "type": "ScreenFader", "color": "#ff0000" } ] } ] })");
  world->LoadScene("WithFader");
  Frame();
  ScreenFader& f = ScreenFader::Get();
  EXPECT_EQ(f.gameObject().name(), "Curtain");
  EXPECT_EQ(f.color, Color::Red());
  // Get found the placed fader, so no object of its own was created. That needs the scene to be
  // loaded before the first Get.
  EXPECT_EQ(Count("ScreenFader"), 0);
  world->LoadScene("WithFader");  // brings a second one
  Frame();
  // The older fader wins: it was kept across the load, and the newcomer was taken away.
  EXPECT_EQ(&ScreenFader::Get(), &f);
  EXPECT_EQ(world->FindObjectsOfType<ScreenFader>().size(), 1u);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "A second screen fader on 'Curtain' was removed"));
}

TEST_F(ScreenFaderTest, ChainRunsInRealTimeWhileTheGameIsAlmostStopped) {
  Time::SetTimeScale(0.00001f);
  const double gameTime = Time::time();
  // Each call returns the fader and only queues a step, so three steps are waiting before any
  // frame has run.
  ScreenFader& f = ScreenFader::Get().FadeToBlack(1.5f).LoadScene("Second").FadeBack(1.5f);
  EXPECT_TRUE(f.busy());
  EXPECT_EQ(f.queuedSteps(), 3u);
  RunFor(0.75);
  // 0.75 s of 1.5 s is half the fade; the tolerance allows for whole frames.
  EXPECT_NEAR(f.alpha(), 0.5f, 0.02f);
  EXPECT_EQ(world->activeScene().name(), "First");
  RunFor(0.76);  // just past 1.5 s: covered, the load asked for
  EXPECT_FLOAT_EQ(f.alpha(), 1.0f);
  Frame();
  EXPECT_EQ(world->activeScene().name(), "Second");
  EXPECT_NE(world->FindObjectByName("SecondThing"), nullptr);
  RunFor(0.75);
  EXPECT_NEAR(f.alpha(), 0.5f, 0.03f);
  EXPECT_TRUE(f.busy());
  RunFor(0.8);  // 1.5 s after the load, and a few frames
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
  EXPECT_FALSE(f.busy());
  // About 3 s of real time at a scale of 0.00001 is some 0.00003 s of game time.
  EXPECT_LT(Time::time() - gameTime, 0.001);  // the game's clock hardly moved
}

TEST_F(ScreenFaderTest, StepsWaitForEachOtherAndACoverHeldAcrossALoadByOthers) {
  ScreenFader& f = ScreenFader::Get();
  f.FadeToBlack(1.0f);
  RunFor(0.5);
  f.FadeBack(1.0f);  // queued behind the running fade, not started
  EXPECT_EQ(f.queuedSteps(), 2u);
  world->LoadScene("Second");  // someone else changes the scene mid-fade
  RunFor(0.5);
  // The two halves add up to the full second, so the load in between neither restarted the fade
  // nor cleared the cover.
  EXPECT_FLOAT_EQ(f.alpha(), 1.0f);
  EXPECT_EQ(world->activeScene().name(), "Second");
  // The queued FadeBack starts only now that the cover is complete, and half of its second leaves
  // alpha at 0.5.
  RunFor(0.5);
  EXPECT_NEAR(f.alpha(), 0.5f, 0.02f);
  RunFor(0.55);
  EXPECT_FALSE(f.busy());
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
}

TEST_F(ScreenFaderTest, ZeroDurationsAndAMissingSceneDoNotStallTheChain) {
  ScreenFader& f = ScreenFader::Get().FadeToBlack(0);
  // No frame has run since the call, so a zero duration takes effect inside it.
  EXPECT_FLOAT_EQ(f.alpha(), 1.0f);  // at once
  f.LoadScene("NoSuchScene").FadeBack(0.5f);
  Frames(2);
  // The missing scene still becomes the active one by name, and the chain goes on to its last
  // step.
  EXPECT_EQ(world->activeScene().name(), "NoSuchScene");
  RunFor(0.55);
  EXPECT_FALSE(f.busy());
  EXPECT_FLOAT_EQ(f.alpha(), 0.0f);
}

// Copies the 2D list just before the renderer draws it.
struct ListProbe : System {
  std::vector<render::Quad2D> seen;
  void Render() override { seen = render::RenderSystem::Find()->drawList().quads(); }
};
// Stands for the interface: adds a widget quad during LateUpdate.
class FakeWidget : public Component {
  ENGINE_COMPONENT(FakeWidget)
 public:
  void LateUpdate() override {
    render::Quad2D q;
    q.w = q.h = 10;
    render::RenderSystem::Find()->drawList().Add(q);
  }
};

TEST_F(ScreenFaderTest, CoverIsTheLastQuadOfTheFrameOverTheWholeScreen) {
  // Added before the renderer, as the probe has to copy the list before it is drawn.
  auto& probe = world->GetOrAddSystem<ListProbe>();
  render::RenderConfig rc;
  rc.forceNull = true;
  auto& rs = render::RenderSystem::Install(rc);
  CreateObject("Widget")->AddComponent<FakeWidget>();
  Frame();
  ASSERT_EQ(probe.seen.size(), 1u);  // no cover while clear
  // The fader comes after both the probe and the renderer, yet its quad must already be in the
  // list they see in the same frame.
  ScreenFader& f = ScreenFader::Get();
  f.color = Color(0.1f, 0.2f, 0.3f, 1.0f);
  f.FadeToBlack(1.0f);
  RunFor(0.25);
  // The widget's quad and the cover. Later quads are drawn over earlier ones, so the cover has to
  // be the last.
  ASSERT_EQ(probe.seen.size(), 2u);
  const render::Quad2D& cover = probe.seen.back();
  EXPECT_FLOAT_EQ(cover.x, 0);
  EXPECT_FLOAT_EQ(cover.y, 0);
  EXPECT_FLOAT_EQ(cover.w, rs.screenSize().x);
  EXPECT_FLOAT_EQ(cover.h, rs.screenSize().y);
  EXPECT_FLOAT_EQ(cover.color.b, 0.3f);
  // A quarter of the one-second fade, times the colour's own alpha of 1.
  EXPECT_NEAR(cover.color.a, 0.25f, 0.02f);
  EXPECT_EQ(cover.texture, nullptr);
  EXPECT_FALSE(Log::Contains("The screen fader's cover is added after the renderer drew: it lags a frame"));
}

}  // namespace
