#include <gtest/gtest.h>

#include "engine/Log.h"
#include "gameplay/course/CourseButtons.h"
#include "input/VirtualInput.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Rigidbody.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LevelRun.h"
#include "gameplay/session/LevelSummary.h"
#include "persistence/BestRecords.h"
#include "persistence/SaveData.h"

#include <filesystem>

namespace {

using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;

class ShippedCourseTest : public testing_support::WorldTest {};

// What a won level leaves: the run's figures, the stars the panel gives, the best record.
struct LevelFigures {
  int flips, landings, perfect, falls, stars, bestStars, bestFlips;
  bool operator==(const LevelFigures&) const = default;
};
void PrintTo(const LevelFigures& f, std::ostream* os) {
  *os << f.flips << " flips, " << f.landings << " landings (" << f.perfect << " perfect), " << f.falls
      << " falls, " << f.stars << " stars, best " << f.bestStars << " stars " << f.bestFlips << " flips";
}

class FiguresWithoutFeelTest : public ShippedCourseTest {
 protected:
  // The first level won by the scripted player in a fresh process over fresh folders;
  // `withFeel` false takes the feel out of every gameplay scene as it is loaded.
  LevelFigures PlayTheFirstLevel(bool withFeel) {
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry);
    MakeWorld();
    if (!withFeel)
      world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "no feel"), [this](engine::SceneInfo, engine::SceneInfo) {
        if (engine::GameObject* feel = world->activeScene().Find("Feel")) world->DestroyImmediate(feel);
      });
    AutoPlayer::Install();
    world->LoadScene("GamePlay");
    const LevelSummary* summary = nullptr;
    for (int frames = 0; frames < 90 * 60 && !(summary && summary->stars() > 0); ++frames) {
      Frame();
      summary = engine::FindObjectOfType<LevelSummary>();
    }
    EXPECT_EQ(SaveData::Instance()->Level, 2) << "not won";
    const auto& run = TolvarInteractive::Ludora::GameController::LevelRun::Current();
    const auto best = TolvarInteractive::Ludora::BestRecords::Instance().Best(1);
    return {run.Flips, run.Landings, run.PerfectLandings, run.Falls, summary ? summary->stars() : -1, best.Stars,
            best.Flips};
  }
};

// The rules and the session keep the figures; the feel only shows them.
TEST_F(FiguresWithoutFeelTest, AWonLevelsFiguresAreTheSameWithoutTheFeel) {
  const LevelFigures with = PlayTheFirstLevel(true);
  EXPECT_GT(with.landings, 0);
  EXPECT_GT(with.stars, 0);
  EXPECT_EQ(with.bestStars, with.stars);
  const LevelFigures without = PlayTheFirstLevel(false);
  EXPECT_EQ(engine::FindObjectOfType<CourseFeel>(true), nullptr);
  EXPECT_EQ(without, with);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

// The shipped gameplay scene, played from its briefing by the scripted player alone.
TEST_F(ShippedCourseTest, WinsTheFirstLevelOfTheShippedScene) {
  ASSERT_NE(AutoPlayer::Install(), nullptr);
  EXPECT_EQ(AutoPlayer::Install(), engine::FindObjectOfType<AutoPlayer>(true));  // one per process
  world->LoadScene("GamePlay");
  int frames = 0;
  while (SaveData::Instance()->Level < 2 && frames < 60 * 60) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(SaveData::Instance()->Level, 2) << "not won within a minute";
  EXPECT_EQ(GameManager::Instance().ExtraSpawnCount, 0);  // both checkpoints used, then reset
  for (const auto& e : Errors()) ADD_FAILURE() << e;
  EXPECT_FALSE(engine::Log::Contains("Game loose is being called multiple times !"));
}

// A person's thumb on the shipped on-screen buttons: the spin button turns the crouching
// soldier, the jump button launches it on release.
TEST_F(ShippedCourseTest, TheShippedOnScreenButtonsDriveTheSoldier) {
  world->LoadScene("GamePlay");
  Frames(2);
  auto* gc = GameManager::Instance().GC.get();
  ASSERT_NE(gc, nullptr);
  gc->HideLevelBrief();
  engine::GameObject* soldier = gc->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  auto* body = soldier->GetComponent<engine::Rigidbody>();
  auto& ui = ui::UiSystem::Get();
  auto centre = [&](const char* path) {
    // The layout runs before the rectangle is read, so the centre is that of the button as
    // currently placed.
    ui.Layout();
    return world->activeScene().Find(path)->GetComponent<ui::RectTransform>()->screenRect().center();
  };
  const engine::Vec2 jump = centre("Canvas/Controls1/JumpButton");
  const engine::Vec2 back = centre("Canvas/Controls1/SpinBackButton");
  // Two pointer ids act as two fingers: jump stays held under 0 while 1 spins the soldier. The
  // spin is let go first, so that releasing jump is the last input before the launch.
  ui.PointerDown(jump, 0);
  ui.PointerDown(back, 1);
  Frames(12);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(gc->BackFlipCheck);
  EXPECT_LT(soldier->rotation().x, -0.02f);  // leaning back
  ui.PointerUp(back, 1);
  ui.PointerUp(jump, 0);
  Frames(4);
  EXPECT_GT(body->velocity().y, 3.0f);
  auto* group = soldier->GetComponent<PlayerHandle>()->JumpCanvas.get();
  ASSERT_NE(group, nullptr);
  // After the launch the canvas group that belongs to the jump must be fully transparent.
  EXPECT_EQ(group->alpha, 0.0f);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

// Two thumbs on JUMP and BACK crouch and lean the soldier exactly as Space and A do: the
// same frames give the same pose and the same flip recorded.
TEST_F(ShippedCourseTest, TwoFingersOnJumpAndBackAreSpaceAndA) {
  struct Pose {
    float lean;
    float spin;
    bool backFlip;
  };
  auto play = [&](bool fingers) {
    MakeWorld();
    course::BindCourseKeys();
    world->LoadScene("GamePlay");
    Frames(2);
    auto* gc = GameManager::Instance().GC.get();
    EXPECT_NE(gc, nullptr);
    if (!gc) return Pose{};
    gc->HideLevelBrief();
    Frames(2);
    auto& ui = ui::UiSystem::Get();
    ui.Layout();
    auto centre = [&](const char* path) {
      return world->activeScene().Find(path)->GetComponent<ui::RectTransform>()->screenRect().center();
    };
    if (fingers) {
      ui.PointerDown(centre("Canvas/Controls1/JumpButton"), 1);
      ui.PointerDown(centre("Canvas/Controls1/SpinBackButton"), 2);
    } else {
      input::VirtualInput::KeyDown("Space");
      input::VirtualInput::KeyDown("A");
    }
    Frames(12);
    engine::GameObject* soldier = gc->MainPlayer.get();
    const auto* body = soldier->GetComponent<engine::Rigidbody>();
    return Pose{soldier->rotation().x, body->angularVelocity().x, gc->BackFlipCheck};
  };
  const Pose keys = play(false), thumbs = play(true);
  EXPECT_LT(keys.lean, -0.02f) << "leaning back";
  EXPECT_FLOAT_EQ(thumbs.lean, keys.lean);
  EXPECT_FLOAT_EQ(thumbs.spin, keys.spin);
  EXPECT_EQ(thumbs.backFlip, keys.backFlip);
  EXPECT_TRUE(thumbs.backFlip);
}

}  // namespace
