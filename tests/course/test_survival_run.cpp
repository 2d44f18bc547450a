// The shipped survival run: the course, its clock and the summary it ends on, and the
// scripted player on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WorldFixture.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/PlatformCheck.h"
#include "gameplay/course/TrampolineManager.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SurvivalSummary.h"
#include "persistence/SaveData.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "ui/Text.h"

namespace {

using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

// Shared base for the survival tests. A test calls Start(), steps simulated time with RunFor or
// Frames, then reads the scene through object paths and the GameManager singleton. Nothing is
// mocked here: the shipped GamePlay scene is loaded, so renaming an object in it breaks the paths
// used below.
class SurvivalRunTest : public testing_support::WorldTest {
 protected:
  // As the main menu's survival button leaves the session, then the scene's first frames.
  LUD_GameController* Start(int player = 0) {
    GameManager& gm = GameManager::Instance();
    // The session fields are set before LoadScene so that the scene finds them when it starts.
    // Player 0 means "no choice made": the run then comes from the main menu and CurrentPlayer
    // keeps its value.
    gm.SessionStartScene = player ? Scenes::PlayerSelection : Scenes::MainMenu;
    if (player) gm.CurrentPlayer = player;
    gm.CurrentGameMode = GameMode::SurvivalMode;
    world->LoadScene("GamePlay");
    Frames(2);
    // Read after the two frames, and possibly null, so callers assert on it before use.
    return gm.GC.get();
  }
  engine::GameObject* Find(std::string_view path) { return world->activeScene().Find(path); }
  // False for a missing object as well as for an inactive one. An EXPECT_FALSE(Shown(...))
  // therefore also passes on a misspelt path.
  bool Shown(std::string_view path) {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // Unlike Shown, this dereferences the object and its Text unchecked: a wrong path crashes the
  // test instead of failing it.
  std::string TextOf(std::string_view path) { return Find(path)->GetComponent<ui::Text>()->text; }
  GameState State() { return GameManager::Instance().CurrentGameState; }
};

TEST_F(SurvivalRunTest, TheShippedCourseStartsWithTheCharacterOnItsStartPlatform) {
  LUD_GameController* gc = Start();
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(Shown("Survival"));
  // The numbered levels must be absent, not merely hidden.
  for (int level = 1; level <= 10; ++level)
    EXPECT_EQ(Find("Level" + std::to_string(level)), nullptr) << level;

  engine::GameObject* soldier = gc->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->name(), "Soldier1");
  EXPECT_EQ(soldier->position(), Find("Survival/Spawns/Start")->position());
  EXPECT_TRUE(soldier->GetComponent<engine::Rigidbody>()->isKinematic);
  // Its feet on the starting deck's top.
  engine::RaycastHit hit;
  // The ray starts 0.05 above the character's origin and is 0.1 long, so the deck's top may lie at
  // most 0.05 below the origin. Starting higher keeps the ray from beginning on the surface it
  // should hit.
  ASSERT_TRUE(engine::Physics::Raycast(soldier->position() + engine::Vec3(0, 0.05f, 0), {0, -1, 0}, hit, 0.1f, false));
  EXPECT_EQ(hit.gameObject(), Find("Survival/StartDeck"));

  // The briefing holds the clock until it is closed; then it counts down once a second.
  EXPECT_TRUE(Shown("Interface/LevelBrief"));
  EXPECT_EQ(TextOf("Interface/LevelBrief/Box/BriefingText"), gc->SurvivalLevel.LevelBrief);
  EXPECT_EQ(TextOf("Interface/HUD/GameTimer/TimerText"), "01:00");
  RunFor(5);
  EXPECT_EQ(gc->LevelTime, 60);
  gc->HideLevelBrief();
  // The half second puts both readings between two ticks of the clock, so the ten seconds that
  // follow hold exactly ten ticks and rounding of a frame cannot add or lose one.
  RunFor(0.5);
  const int left = gc->LevelTime;
  RunFor(10);
  EXPECT_EQ(gc->LevelTime, left - 10);
  EXPECT_EQ(TextOf("Interface/HUD/GameTimer/TimerText"), LUD_GameController::FormatTime(0, left - 10));
  EXPECT_EQ(State(), GameState::GameResumed);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

// A survival run has no checkpoints: a counted landing would restart the scene and the run
// with it. The course is built of pieces that keep the character where it lands, laid
// along the course direction, far enough for more than a minute of hopping.
TEST_F(SurvivalRunTest, TheShippedCourseIsMadeOfPiecesThatKeepTheRunGoing) {
  ASSERT_NE(Start(), nullptr);
  engine::GameObject* course = Find("Survival");
  auto inCourse = [&](engine::Component* c) {
    // Walks from the component's own object up through its parents, so pieces nested at any depth
    // count, and so does the course root itself.
    for (engine::GameObject* o = &c->gameObject(); o; o = o->parent())
      if (o == course) return true;
    return false;
  };
  for (auto* judge : engine::FindObjectsOfType<CollisionDetect>())
    if (inCourse(judge)) {
      EXPECT_FALSE(judge->gameObject().CompareTag("Plane")) << judge->gameObject().name();
    }

  int rests = 0;
  // The course runs towards negative z, so the furthest piece has the smallest z. Starting from 0
  // means that a course laid the other way would leave this at 0 and fail the check against -100.
  float furthest = 0;
  for (auto* rest : engine::FindObjectsOfType<PlatformCheck>()) {
    if (!inCourse(rest)) continue;
    ++rests;
    EXPECT_FLOAT_EQ(rest->gameObject().position().x, 0.0f) << rest->gameObject().name();
    furthest = std::min(furthest, rest->gameObject().position().z);
  }
  int beds = 0, pads = 0;
  // The bool adds 0 or 1, which makes this a count of the beds inside the course.
  for (auto* bed : engine::FindObjectsOfType<TrampolineManager>()) beds += inCourse(bed);
  for (auto* pad : engine::FindObjectsOfType<FrontColDetect>()) pads += inCourse(pad);
  EXPECT_GE(rests, 10);
  // Compares totals: it asks for as many beds as rests, not that each rest has its own.
  EXPECT_GE(beds, rests);
  EXPECT_GE(pads, 1);
  EXPECT_LT(furthest, -100.0f);
  bool walls = false;
  // Looks at direct children of the course, so a wall nested deeper would not be found.
  for (auto& child : course->children()) walls |= child->CompareTag("obst");
  EXPECT_TRUE(walls);
}

TEST_F(SurvivalRunTest, ACrashEndsTheRunOnTheSurvivalSummary) {
  LUD_GameController* gc = Start();
  ASSERT_NE(gc, nullptr);
  gc->HideLevelBrief();
  RunFor(20.5);
  // Off the deck, onto the ground behind it.
  engine::GameObject* soldier = gc->MainPlayer.get();
  soldier->SetPosition({0, 1.5f, 4});
  // The body is kinematic from the start of the run, so it has to be released before gravity can
  // drop it from 1.5 to the ground.
  soldier->GetComponent<engine::Rigidbody>()->isKinematic = false;
  RunFor(1);
  EXPECT_EQ(State(), GameState::GameLoose);
  EXPECT_FALSE(soldier->activeSelf());
  // The summary comes after the controller's own delay; the extra 0.6 s is margin for it to
  // appear.
  RunFor(gc->GameLooseDelay + 0.6);

  EXPECT_TRUE(Shown("Interface/GameComplete"));
  EXPECT_GT(Find("Interface/GameComplete")->siblingIndex(), Find("Interface/LevelFailed")->siblingIndex())
      << "the summary is drawn over the failed panel";
  EXPECT_TRUE(Shown("Interface/RewardsPanel"));
  EXPECT_FALSE(Shown("Interface/ReasonPanel"));
  EXPECT_EQ(TextOf("Interface/GameComplete/Box/Header/Title"), "Survival over");
  // 0:21 stands for 39 s left of the 60 s limit.
  EXPECT_EQ(TextOf("Interface/GameComplete/Box/Subtitle"), "You lasted 0:21.");
  EXPECT_EQ(TextOf("Interface/RewardsPanel/CoinsText"), "0");
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

TEST_F(SurvivalRunTest, RunningOutOfTimeCompletesTheRunWithTheSurvivalReward) {
  LUD_GameController* gc = Start();
  ASSERT_NE(gc, nullptr);
  gc->HideLevelBrief();
  // Standing on the start deck all minute.
  RunFor(59.5);
  EXPECT_FALSE(Shown("Interface/GameComplete"));
  RunFor(1);
  EXPECT_EQ(gc->LevelTime, 0);
  EXPECT_EQ(TextOf("Interface/HUD/GameTimer/TimerText"), "00:00");
  RunFor(gc->GameWinDelay + 0.6);

  EXPECT_NE(State(), GameState::GameLoose);
  EXPECT_TRUE(Shown("Interface/GameComplete"));
  EXPECT_FALSE(Shown("Interface/LevelFailed"));
  EXPECT_FALSE(Shown("Interface/LevelComplete"));
  EXPECT_TRUE(Shown("Interface/RewardsPanel"));
  EXPECT_EQ(TextOf("Interface/GameComplete/Box/Header/Title"), "Time's up!");
  EXPECT_EQ(TextOf("Interface/GameComplete/Box/Subtitle"), "You kept hopping for 1:00.");

  // The coins are those of the current level's table for no time left; the survival
  // level's own table says the same, so that its designer data reads true.
  auto paid = [](const LUD_GameController::LevelData& level) {
    // Stays -1 when no row covers zero seconds left, which the assertion on a positive amount then
    // catches. Both ends of a range are inclusive, so 0 to 10 matches and 1 to 20 does not. With
    // several matching rows the last one wins.
    int amount = -1;
    for (const auto& condition : level.LevelRewards.at(0).RewardConditions)
      if (condition.MinMaxTime.x <= 0 && 0 <= condition.MinMaxTime.y) amount = condition.RewardAmount;
    return amount;
  };
  const int expected = paid(gc->Levels.at(0));
  ASSERT_GT(expected, 0);
  EXPECT_EQ(paid(gc->SurvivalLevel), expected);
  EXPECT_EQ(SaveData::Instance()->Coins, expected);
  EXPECT_EQ(TextOf("Interface/RewardsPanel/CoinsText"), std::to_string(expected));
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

// The same panel ends the last level: there it keeps its own words.
TEST_F(SurvivalRunTest, TheLastLevelKeepsThePanelsOwnTexts) {
  // Start() is not used because it would select survival mode.
  GameManager& gm = GameManager::Instance();
  gm.SessionStartScene = Scenes::LevelSelection;
  gm.CurrentLevel = 10;
  world->LoadScene("GamePlay");
  Frames(2);
  LUD_GameController* gc = gm.GC.get();
  ASSERT_NE(gc, nullptr);
  // Guards the premise: with more playable levels, level 10 would no longer be the last and this
  // panel would not be the one to expect.
  ASSERT_EQ(gc->PlayableLevels, 10);
  gc->HideLevelBrief();
  gm.ObjectiveComplete();
  RunFor(gc->GameWinDelay + 0.6);
  EXPECT_TRUE(Shown("Interface/GameComplete"));
  EXPECT_EQ(TextOf("Interface/GameComplete/Box/Header/Title"), "All levels complete!");
  EXPECT_EQ(TextOf("Interface/GameComplete/Box/Subtitle"), "You have cleared every course.");
}

// One row for the summary's time text: the run's limit and the clock's remaining seconds, with the
// text expected for them.
struct LastedCase {
  int limit, left;
  const char* shown;
};
void PrintTo(const LastedCase& c, std::ostream* os) { *os << c.limit << "s limit, " << c.left << "s left"; }

class SurvivalLastedTest : public testing::TestWithParam<LastedCase> {};

TEST_P(SurvivalLastedTest, ShowsMinutesAndSeconds) {
  // The time lasted is limit minus left, held between 0 and the limit: 90 - 5 = 85 s reads 1:25,
  // 60 - (-1) = 61 is cut to 1:00, and 60 - 75 = -15 is raised to 0:00.
  EXPECT_EQ(SurvivalSummary::Lasted(GetParam().limit, GetParam().left), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Cases, SurvivalLastedTest,
                         testing::Values(LastedCase{60, 60, "0:00"}, LastedCase{60, 23, "0:37"},
                                         LastedCase{60, 0, "1:00"},
                                         LastedCase{60, -1, "1:00"},  // the clock runs on past zero
                                         LastedCase{90, 5, "1:25"}, LastedCase{0, 0, "0:00"},
                                         LastedCase{60, 75, "0:00"}),
                         [](const auto& info) {
                           // A test name cannot contain a minus sign, so -1 is spelt out, giving
                           // Limit60LeftMinus1.
                           const int left = info.param.left;
                           return "Limit" + std::to_string(info.param.limit) + "Left" +
                                  (left < 0 ? "Minus" + std::to_string(-left) : std::to_string(left));
                         });

struct SurvivalRunner {
  int player;  // GameManager::CurrentPlayer
  const char* object;
};
void PrintTo(const SurvivalRunner& r, std::ostream* os) { *os << r.object; }

// The fixture already is a gtest test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class SurvivalAutoPlayTest : public SurvivalRunTest, public testing::WithParamInterface<SurvivalRunner> {};

// The scripted player, alone from the briefing on, keeps hopping on along the course.
TEST_P(SurvivalAutoPlayTest, TheScriptedPlayerKeepsGoing) {
  // Installed before the scene loads, and the briefing is not closed by the test: getting past it
  // is the scripted player's job.
  ASSERT_NE(AutoPlayer::Install(), nullptr);
  LUD_GameController* gc = Start(GetParam().player);
  ASSERT_NE(gc, nullptr);
  engine::GameObject* soldier = gc->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->name(), GetParam().object);
  // Shorter than the 60 s limit, so the clock cannot end the run first.
  RunFor(40);
  EXPECT_NE(State(), GameState::GameLoose);
  int passed = 0;
  // Pieces already passed have a greater z than the character. The 1.3 also takes in one it is
  // just reaching: at z -20, rests beyond -21.3 do not count.
  for (auto* rest : engine::FindObjectsOfType<PlatformCheck>())
    passed += rest->gameObject().position().z > soldier->position().z - 1.3f;
  EXPECT_GE(passed, 4) << "at z " << soldier->position().z;
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}
INSTANTIATE_TEST_SUITE_P(Characters, SurvivalAutoPlayTest,
                         testing::Values(SurvivalRunner{1, "Soldier1"}, SurvivalRunner{2, "Soldier2"}, SurvivalRunner{3, "Soldier3"}),
                         [](const auto& info) { return std::string(info.param.object); });

}  // namespace
