// A crash met by another event of the play loop at any moment of the level's end (a
// checkpoint hop still due from the last landing, a pause, the settings, the briefing, the
// objective completing, a retry, a continue): one end comes, with its panel, and the game is
// never left almost stopped with nothing on screen to leave by.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "PromptPlayer.h"
#include "engine/Time.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "ui/Text.h"

namespace {

using prompt_test::FindShown;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

// What the screen shows once things have settled.
enum class End { Failed, Complete, Paused, Reloaded };

struct Race {
  const char* name;
  double after;  // real seconds after the crash; negative: that long before it
  void (*act)(LUD_GameController&);
  End end;
  int checkpoint;  // the checkpoint count the try ends with
};

void PrintTo(const Race& r, std::ostream* os) { *os << r.name << " at " << r.after << " s"; }

void Hop(LUD_GameController& c) { c.LoadThisLevel(); }
void PauseAndResume(LUD_GameController& c) {
  c.PauseGame();
  c.ResumeGame();
}
void Pause(LUD_GameController& c) { c.PauseGame(); }
void Settings(LUD_GameController& c) {
  c.OpenSettings();
  c.CloseSettings();
}
void Briefing(LUD_GameController& c) {
  c.ShowTutorial();
  c.HideLevelBrief();
}
void Retry(LUD_GameController& c) { c.LoadCurrentLevel(); }
void Continue(LUD_GameController& c) { c.LoadFromCheckpoint(); }
void Objective(LUD_GameController&) { GameManager::Instance().ObjectiveComplete(); }

// Level 2 at its first checkpoint (of two); its one objective is the flag.
const Race kRaces[] = {
    {"hop due from the landing", 0.0, Hop, End::Failed, 1},
    {"hop due from the landing", 0.5, Hop, End::Failed, 1},
    {"hop due from the landing", 1.0, Hop, End::Failed, 1},
    {"hop due from the landing", 1.4, Hop, End::Failed, 1},
    {"hop due from the landing", 2.5, Hop, End::Failed, 1},
    {"crash behind the hop's flash", -0.05, Hop, End::Reloaded, 2},
    {"pause and resume", 0.2, PauseAndResume, End::Failed, 1},
    {"pause and resume", 1.2, PauseAndResume, End::Failed, 1},
    {"pause held", 0.2, Pause, End::Paused, 1},
    {"settings", 0.3, Settings, End::Failed, 1},
    {"briefing read again", 0.3, Briefing, End::Failed, 1},
    {"briefing read again", 1.6, Briefing, End::Failed, 1},
    {"retry", 1.0, Retry, End::Reloaded, 0},
    {"continue", 1.6, Continue, End::Reloaded, 1},
    {"objective after the crash", 0.5, Objective, End::Failed, 1},
    {"objective after the crash", 1.5, Objective, End::Failed, 1},
    {"crash after the objective", -0.05, Objective, End::Complete, 1},
    {"crash after the objective", -1.2, Objective, End::Complete, 1},
};

class EndOfLevelTest : public testing_support::WorldTest {
 protected:
  double Now() const { return world->unscaledTime(); }
  GameManager& gm() { return GameManager::Instance(); }
  LUD_GameController* gc() { return gm().GC.get(); }
  bool EndPanel() { return FindShown("LevelFailed") || FindShown("LevelComplete") || FindShown("GameComplete"); }
  void Crash() {
    engine::GameObject* soldier = gc() ? gc()->MainPlayer.get() : nullptr;
    if (soldier && soldier->activeInHierarchy()) soldier->GetComponent<PlayerHandle>()->Crash(CrashKind::Ground);
  }
};

class LossRaceTest : public EndOfLevelTest, public testing::WithParamInterface<Race> {};

TEST_P(LossRaceTest, OneEndComesWithItsPanel) {
  const Race& r = GetParam();
  gm().CurrentLevel = 2;
  gm().SessionStartScene = Scenes::LevelSelection;
  world->LoadScene("GamePlay");
  Frames(2);
  ASSERT_NE(gc(), nullptr);
  gc()->HideLevelBrief();
  gc()->LoadThisLevel();  // a checkpoint reached: a hop and a continue have one to go to
  RunFor(1.5);
  ASSERT_NE(gc(), nullptr);
  ASSERT_EQ(gm().ExtraSpawnCount, 1);
  const int scene = world->activeScene().handle();

  if (r.after < 0) {
    r.act(*gc());
    RunFor(-r.after);
    Crash();
  } else {
    Crash();
    RunFor(r.after);
    if (gc()) r.act(*gc());
  }
  // Never almost stopped for long with no way out on screen.
  double stoppedSince = -1;
  for (const double until = Now() + 6; Now() < until;) {
    Frame();
    const bool stopped = gc() && !gc()->StartLoadNextScene && !EndPanel() && !FindShown("PauseScreen") &&
                         engine::Time::timeScale() < 0.1f;
    if (!stopped) stoppedSince = -1;
    else if (stoppedSince < 0) stoppedSince = Now();
    ASSERT_LT(stoppedSince < 0 ? 0 : Now() - stoppedSince, 1.0)
        << "time scale " << engine::Time::timeScale() << " and no panel";
  }

  ASSERT_NE(gc(), nullptr);
  EXPECT_EQ(gm().ExtraSpawnCount, r.checkpoint);
  EXPECT_FALSE(FindShown("LevelFailed") && FindShown("LevelComplete")) << "one end, not both";
  switch (r.end) {
    case End::Failed:
      EXPECT_EQ(world->activeScene().handle(), scene);
      EXPECT_TRUE(FindShown("LevelFailed"));
      EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose) << "the lost try stays lost";
      EXPECT_TRUE(FindShown("ContinueButton")) << "the checkpoint reached is offered";
      if (const auto* reason = gc()->Interface.ReasonText.get()) {
        EXPECT_EQ(reason->text.find("time"), std::string::npos) << "the crash's reason stays: " << reason->text;
      }
      break;
    case End::Complete:
      EXPECT_TRUE(FindShown("LevelComplete"));
      EXPECT_NE(gm().CurrentGameState, GameState::GameLoose) << "a won level stays won";
      break;
    case End::Paused:
      EXPECT_TRUE(FindShown("PauseScreen"));
      gc()->ResumeGame();
      RunFor(2);
      EXPECT_TRUE(FindShown("LevelFailed"));
      EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
      break;
    case End::Reloaded:
      EXPECT_NE(world->activeScene().handle(), scene);
      EXPECT_FALSE(EndPanel());
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
      break;
  }
}

// Whatever took the failed panel away in its last half second, the game is not left almost
// stopped behind it.
TEST_F(EndOfLevelTest, TheNearStopComesOnlyWithAnEndPanelOnScreen) {
  gm().CurrentLevel = 2;
  gm().SessionStartScene = Scenes::LevelSelection;
  world->LoadScene("GamePlay");
  Frames(2);
  ASSERT_NE(gc(), nullptr);
  gc()->HideLevelBrief();
  Frames(2);
  Crash();
  for (const double until = Now() + 3; !FindShown("LevelFailed") && Now() < until;) Frame();
  ASSERT_TRUE(FindShown("LevelFailed"));
  FindShown("LevelFailed")->SetActive(false);
  RunFor(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  const auto warnings = Lines(engine::LogLevel::Warning);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "No end-of-level panel is shown; the game is not slowed"),
            warnings.end());
}

INSTANTIATE_TEST_SUITE_P(Events, LossRaceTest, testing::ValuesIn(kRaces));

}  // namespace
