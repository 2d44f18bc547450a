#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/WorldFixture.h"
#include "native/Alerts.h"
#include "session/PromptPlayer.h"

namespace {

using prompt_test::FindShown;
using prompt_test::JumpProbe;
using prompt_test::Settled;
using prompt_test::Tap;

class QuickStartTest : public testing_support::WorldTest {};

// The button that leads on towards level 1 on each screen of the way (empty: none).
std::string ForwardButton(const std::string& scene) {
  if (scene == "MainMenu") return "PlayButton";
  if (scene == "LevelSelection" || scene == "PlayerSelection") return "NextButton";
  if (scene == "GamePlay") return "PlayButton";  // the briefing's
  return {};
}

// The shipped scenes from the launch, tapped through by a player who taps each screen's
// forward button as soon as the screen shows (no fade running): level 1's jump button
// works within 10 s of the launch.
TEST_F(QuickStartTest, LevelOneIsPlayableWithinTenSecondsOfTheLaunch) {
  world->LoadScene("SplashScreen");
  std::string timeline;
  int tappedScene = -1, seenScene = -1;
  JumpProbe jump;
  while (world->unscaledTime() < 20 && !jump.launched()) {
    Frame();
    const double now = world->unscaledTime();
    engine::Scene& scene = world->activeScene();
    if (scene.handle() != seenScene) {
      seenScene = scene.handle();
      char line[80];
      std::snprintf(line, sizeof line, "%s at %.2f s; ", scene.name().c_str(), now);
      timeline += line;
    }
    const bool briefingClosed = scene.name() == "GamePlay" && tappedScene == scene.handle();
    if (briefingClosed) {
      jump.AfterFrame(now);
      continue;
    }
    if (!Settled() || tappedScene == scene.handle()) continue;
    // An alert over the screen is answered first, as a person skips it.
    if (const native::AlertDialog* alert = native::Alerts::Current()) {
      timeline += "alert '" + alert->title + "' closed; ";
      native::Alerts::Press(native::AlertButton::Cancel);
      continue;
    }
    const std::string name = ForwardButton(scene.name());
    if (!name.empty() && Tap(FindShown(name))) tappedScene = scene.handle();
  }
  std::printf("%sjump works at %.2f s\n", timeline.c_str(), jump.pressedAt());
  ASSERT_TRUE(jump.launched()) << timeline;
  RecordProperty("launch_to_jump_ms", static_cast<int>(jump.pressedAt() * 1000));
  EXPECT_LE(jump.pressedAt(), 10.0) << timeline;
  for (const auto& e : Errors()) ADD_FAILURE() << e;

}

}  // namespace
