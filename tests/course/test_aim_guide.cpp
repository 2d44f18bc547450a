// The aim guide on the shipped gameplay scene: the band follows the jump's push at the
// band edges, the marker moves along the course with the lean and is coloured by what it
// lands on, a tick marks each change of band, and the setting decides where it shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CourseScene.h"
#include "engine/Preferences.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/AimGuide.h"
#include "gameplay/course/AimGuideSwitch.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"
#include "ui/Text.h"

namespace {

using Band = AimGuide::Band;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

struct Edge {
  float a;
  Band band;
};
void PrintTo(const Edge& e, std::ostream* os) { *os << "a=" << e.a; }

// The push's bands are open intervals: (-40, -20) short, (-60, -40) long, else none.
class AimBandEdges : public testing::TestWithParam<Edge> {};
TEST_P(AimBandEdges, TheBandIsThePushTheReleaseWouldGive) { EXPECT_EQ(AimGuide::BandFor(GetParam().a), GetParam().band); }
INSTANTIATE_TEST_SUITE_P(Leans, AimBandEdges,
                         testing::Values(Edge{0, Band::Up}, Edge{-19.9f, Band::Up}, Edge{-20, Band::Up},
                                         Edge{-20.1f, Band::Short}, Edge{-39.9f, Band::Short}, Edge{-40, Band::Up},
                                         Edge{-40.1f, Band::Long}, Edge{-59.9f, Band::Long}, Edge{-60, Band::Up},
                                         Edge{-70, Band::Up}, Edge{30, Band::Up}));

class AimGuideTest : public testing_support::WorldTest {
 protected:
  void Open(int level) {
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    Frames(2);
    TakeLevel();
  }
  // The loaded level's controller and guide, its brief closed.
  void TakeLevel() {
    gc = GameManager::Instance().GC.get();
    ASSERT_NE(gc, nullptr);
    gc->HideLevelBrief();
    Frames(2);
    guide = engine::FindObjectOfType<AimGuide>();
    ASSERT_NE(guide, nullptr);
  }
  // Holds the jump with the soldier at lean value `a`, one frame.
  void HoldAt(float a) {
    gc->MainPlayer->SetRotation(course_test::WithJumpLean(a));
    input::VirtualInput::Press(course::kJumpButton);
    Frame();
  }
  LUD_GameController* gc = nullptr;
  AimGuide* guide = nullptr;
};

TEST_F(AimGuideTest, TheMarkerFollowsTheLeanWhileTheJumpIsHeldAndGoesOnRelease) {
  Open(1);
  EXPECT_FALSE(guide->shown());
  struct Step {
    float a;
    Band band;
  };
  const Step steps[] = {{-5, Band::Up}, {-30, Band::Short}, {-50, Band::Long}, {-30, Band::Short}};
  float lastZ = 1e9f;
  int ticks = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    HoldAt(steps[i].a);
    ASSERT_TRUE(guide->shown()) << "step " << i;
    EXPECT_EQ(guide->band(), steps[i].band) << "step " << i;
    if (i > 0) {
      EXPECT_EQ(guide->ticks(), ++ticks) << "a tick on each change of band";
    }
    if (i < 3) {
      // The course runs towards -z: a bigger push comes down farther along it.
      EXPECT_LT(guide->touchdown().z, lastZ - 0.5f) << "step " << i;
      lastZ = guide->touchdown().z;
    }
    const ui::Text* words = guide->BandText.get();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->gameObject().activeInHierarchy());
    EXPECT_EQ(words->color, guide->counts() ? guide->CountsColor : guide->MissColor);
  }
  HoldAt(-30);  // the same band again: no tick
  EXPECT_EQ(guide->ticks(), ticks);
  input::VirtualInput::Release(course::kJumpButton);
  Frames(2);
  EXPECT_FALSE(guide->shown());
  EXPECT_FALSE(guide->BandText->gameObject().activeInHierarchy());
}

// The short hop comes down on level 1's long pad: it counts. Far off the course only the
// ground (or nothing) is below: it does not.
TEST_F(AimGuideTest, TheColourSaysWhetherTheTouchdownCounts) {
  Open(1);
  HoldAt(-30);  // the short hop: onto level 1's long pad
  EXPECT_TRUE(guide->counts());
  gc->MainPlayer->SetPosition(gc->MainPlayer->position() + engine::Vec3(0, 0, 400));  // far off the course
  HoldAt(-30);
  EXPECT_FALSE(guide->counts()) << "nothing but the ground below";
}

TEST_F(AimGuideTest, TheSettingIsOnForTheFirstLevelsUntilThePlayerChooses) {
  struct Case {
    int stored;  // -1: never chosen
    int level;
    bool on;
  };
  const Case cases[] = {{-1, 1, true}, {-1, 3, true}, {-1, 4, false}, {-1, 0, false},
                        {0, 1, false}, {1, 9, true},  {1, 0, true}};
  for (const Case& c : cases) {
    if (c.stored < 0)
      engine::Preferences::DeleteKey(AimGuide::kPreferenceKey);
    else
      engine::Preferences::SetInt(AimGuide::kPreferenceKey, c.stored);
    EXPECT_EQ(AimGuide::EnabledFor(c.level), c.on) << "stored " << c.stored << ", level " << c.level;
  }
}

TEST_F(AimGuideTest, TheSettingsSwitchTurnsItOffThenBetweenOnAndOff) {
  engine::Preferences::DeleteKey(AimGuide::kPreferenceKey);
  Open(2);
  auto* sw = engine::FindObjectOfType<AimGuideSwitch>(true);
  ASSERT_NE(sw, nullptr) << "the gameplay settings carry the switch";
  EXPECT_EQ(sw->Words(), sw->DefaultWords);
  sw->Toggle();
  EXPECT_EQ(sw->Words(), sw->OffWords);
  EXPECT_FALSE(AimGuide::EnabledFor(2));
  sw->Toggle();
  EXPECT_EQ(sw->Words(), sw->OnWords);
  EXPECT_TRUE(AimGuide::EnabledFor(7));
  // Off: holding the jump on the next try shows nothing.
  sw->Toggle();
  gc->LoadCurrentLevel();
  RunFor(1);
  ASSERT_NO_FATAL_FAILURE(TakeLevel());
  HoldAt(-30);
  EXPECT_FALSE(guide->shown());
}

// Turned off in the settings with the level on screen: the next hold shows nothing, and
// turned on again it shows at once (no new try needed).
TEST_F(AimGuideTest, TheSwitchTakesEffectWithinTheTry) {
  engine::Preferences::DeleteKey(AimGuide::kPreferenceKey);
  Open(1);
  HoldAt(-30);
  ASSERT_TRUE(guide->shown());
  input::VirtualInput::Release(course::kJumpButton);
  Frames(2);
  auto* sw = engine::FindObjectOfType<AimGuideSwitch>(true);
  ASSERT_NE(sw, nullptr);
  sw->Toggle();  // off
  HoldAt(-30);
  EXPECT_FALSE(guide->shown());
  input::VirtualInput::Release(course::kJumpButton);
  Frames(2);
  sw->Toggle();  // on
  HoldAt(-30);
  EXPECT_TRUE(guide->shown());
}

}  // namespace
