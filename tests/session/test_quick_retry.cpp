#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "PromptPlayer.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"

namespace {

using prompt_test::FindShown;
using prompt_test::JumpProbe;
using prompt_test::Tap;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

// How the player asks for the retry: a tap on the panel's button, or one of its keys.
struct Hand {
  const char* name;
  const char* key;  // null: the tap
};
void PrintTo(const Hand& h, std::ostream* os) { *os << h.name; }

class QuickRetryTest : public testing_support::WorldTest, public testing::WithParamInterface<Hand> {
 protected:
  // The game's keys, bound as the game binds them.
  QuickRetryTest() { course::BindCourseKeys(); }
  double Now() const { return world->unscaledTime(); }
  bool AskForRetry() {
    engine::GameObject* button = world->activeScene().Find("Interface/LevelFailed/Box/RetryButton");
    if (!GetParam().key) return Tap(button);
    if (!button || !button->activeInHierarchy()) return false;
    input::VirtualInput::KeyDown(GetParam().key);
    input::VirtualInput::KeyUp(GetParam().key);
    return true;
  }
};

// The shipped gameplay scene: the soldier crashes on level 1, the failed panel comes, the
// player asks for the retry at once, and the jump button of the level played again works
// within 1.0 s of the crash, straight through the fader (no loading screen, no briefing).
TEST_P(QuickRetryTest, AFailedHopIsPlayableAgainWithinASecondOfTheCrash) {
  GameManager& gm = GameManager::Instance();
  gm.CurrentLevel = 1;
  gm.SessionStartScene = Scenes::LevelSelection;  // as the level selection leaves it
  world->LoadScene("GamePlay");
  Frames(2);
  ASSERT_TRUE(Tap(FindShown("PlayButton")));  // the briefing of level 1
  RunFor(0.5);
  LUD_GameController* gc = gm.GC.get();
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(gc->MainPlayer.get(), nullptr);
  std::vector<std::string> scenes;
  world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                [&](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });

  gc->MainPlayer->GetComponent<PlayerHandle>()->Crash(CrashKind::Ground);
  const double crashAt = Now();
  double panelAt = -1, retryAt = -1;
  JumpProbe jump;
  while (Now() - crashAt < 5 && !jump.launched()) {
    Frame();
    if (retryAt < 0) {
      engine::GameObject* failed = world->activeScene().Find("Interface/LevelFailed");
      if (panelAt < 0 && failed && failed->activeInHierarchy()) panelAt = Now();
      if (panelAt >= 0 && AskForRetry()) retryAt = Now();
      continue;
    }
    jump.AfterFrame(Now());
  }
  ASSERT_GE(panelAt, 0) << "no failed panel";
  ASSERT_GE(retryAt, 0) << "no retry button";
  ASSERT_TRUE(jump.launched()) << "the level played again never took a jump";
  std::printf("crash -> failed panel %.3f s, -> retry tap %.3f s, -> jump works %.3f s\n", panelAt - crashAt,
              retryAt - crashAt, jump.pressedAt() - crashAt);
  RecordProperty("crash_to_jump_ms", static_cast<int>((jump.pressedAt() - crashAt) * 1000));
  EXPECT_LE(jump.pressedAt() - crashAt, 1.0);
  EXPECT_EQ(scenes, std::vector<std::string>{"GamePlay"});
  EXPECT_EQ(gm.CurrentLevel, 1);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Hands, QuickRetryTest,
                         testing::Values(Hand{"Tap", nullptr}, Hand{"Enter", "Return"}, Hand{"R", "R"}),
                         [](const testing::TestParamInfo<Hand>& info) { return std::string(info.param.name); });

}  // namespace
