// What the player sees at the start of every stretch of every level (its start and each
// checkpoint), in both orientations: the on-screen buttons are thumb-sized (9 mm at
// 320 dpi: 110 px of a 720-px short side), and the camera frames the piece the stretch's
// first jump goes for on the screen and clear of the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "gameplay/course/CourseAhead.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Collider.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "ui/Rect.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

// Opens levels in landscape and in portrait and measures what the settled camera and the laid-out
// UI put on the screen. SetUp installs the orientation, Open brings a level to a playable state,
// and two helpers turn buttons and course pieces into screen rectangles for the tests to compare.
// Those rectangles hold only for the current camera pose and layout, so each load is followed by a
// run of frames and a new layout before anything is measured.
struct FramingScreen {
  const char* name;
  bool portrait;
};
// GoogleTest finds this by its name and prints the screen's name in messages instead of the
// struct's raw bytes.
void PrintTo(const FramingScreen& s, std::ostream* os) { *os << s.name; }

constexpr const char* kButtons[] = {"Canvas/Controls1/JumpButton", "Canvas/Controls1/SpinBackButton",
                                    "Canvas/Controls1/SpinFrontButton"};

class CourseFraming : public testing_support::WorldTest, public testing::WithParamInterface<FramingScreen> {
 protected:
  void SetUp() override {
    render::RenderConfig config;
    config.window.portrait = GetParam().portrait;
    render::RenderSystem::Install(config);
  }
  // Level `level` opened from the level selection, briefing closed, the camera settled.
  LUD_GameController* Open(int level) {
    // Both values are set before the load, so the scene starts with them in place.
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    Frames(2);
    LUD_GameController* gc = GameManager::Instance().GC.get();
    if (!gc) return nullptr;
    gc->HideLevelBrief();
    RunFor(2.0);
    ui::UiSystem::Get().Layout();
    return gc;
  }
  // A missing button gives an empty rect, which fails the minimum-size check.
  ui::Rect ButtonRect(const char* path) {
    engine::GameObject* o = world->activeScene().Find(path);
    auto* rt = o ? o->GetComponent<ui::RectTransform>() : nullptr;
    return rt ? rt->screenRect() : ui::Rect{};
  }
  // The top face of the piece's first collider, as drawn on the screen.
  ui::Rect TopOnScreen(const engine::GameObject& piece) {
    const auto* c = piece.GetComponent<engine::Collider>();
    const render::Camera* cam = render::Camera::main();
    if (!c || !cam) return {};
    const engine::ShapeDesc d = c->Describe();
    const engine::Vec2 screen = ui::UiSystem::Get().screenSize();
    // The limits start inside out, so the first projected corner replaces all four. If no corner
    // projects, x1 stays below x0 and the result is an empty rect.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-0.5f, 0.5f})
      for (float sz : {-0.5f, 0.5f}) {
        // Only y is fixed, at plus half the height: a box of size (4, 1, 2) centred on the origin
        // gives the corners (±2, 0.5, ±1).
        const engine::Vec3 local = d.center + engine::Vec3(sx * d.size.x, 0.5f * d.size.y, sz * d.size.z);
        if (auto p = cam->WorldToScreenPoint(piece.TransformPoint(local), screen)) {
          x0 = std::min(x0, p->x), x1 = std::max(x1, p->x);
          y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
        }
      }
    return x1 < x0 ? ui::Rect{} : ui::Rect{x0, y0, x1 - x0, y1 - y0};
  }
};

TEST_P(CourseFraming, ButtonsAreThumbSized) {
  ASSERT_NE(Open(1), nullptr);
  const engine::Vec2 screen = ui::UiSystem::Get().screenSize();
  // The shorter side sets the scale in either orientation: a 1080-px short side asks for 110 *
  // 1080 / 720 = 165 px.
  const float least = 110.0f * std::min(screen.x, screen.y) / 720.0f;
  for (const char* path : kButtons) {
    const ui::Rect r = ButtonRect(path);
    EXPECT_GE(r.w, least) << path;
    EXPECT_GE(r.h, least) << path;
  }
}

TEST_P(CourseFraming, EveryStretchsFirstTargetIsOnScreenAndClearOfTheButtons) {
  for (int level = 1; level <= 10; ++level) {
    LUD_GameController* gc = Open(level);
    ASSERT_NE(gc, nullptr);
    const int checkpoints = static_cast<int>(gc->CurrentLevelData()->PrimaryPlayer.ExtraSpawns.size());
    // The level's start, then each checkpoint the hops reach.
    for (int stretch = 0; stretch <= checkpoints; ++stretch) {
      engine::GameObject* soldier = gc->MainPlayer.get();
      ASSERT_NE(soldier, nullptr);
      float middle = 0;
      const engine::GameObject* next = course::NextPiece(*soldier, nullptr, &middle);
      ASSERT_NE(next, nullptr) << "level " << level;
      const std::string where = "level " + std::to_string(level) + " stretch " + std::to_string(stretch) + ": ";
      const ui::Rect target = TopOnScreen(*next);
      const engine::Vec2 size = ui::UiSystem::Get().screenSize();
      const ui::Rect seen = ui::Intersect(target, ui::Rect{0, 0, size.x, size.y});
      // The comparison is strict, so an empty target fails too (0 > 0 is false).
      EXPECT_GT(seen.w * seen.h, 0.5f * target.w * target.h) << where << next->name() << " is mostly off the screen";
      for (const char* path : kButtons) {
        const ui::Rect overlap = ui::Intersect(target, ButtonRect(path));
        // An overlap is forgiven while it is at most half a pixel in one direction: 40 by 0.3
        // passes, 40 by 2 fails.
        EXPECT_TRUE(overlap.w <= 0.5f || overlap.h <= 0.5f) << where << path << " covers " << next->name();
      }
      // With two checkpoints the body runs for stretches 0, 1 and 2 but reloads only twice.
      if (stretch == checkpoints) break;
      gc->LoadThisLevel();
      RunFor(2.0);
      // The controller is fetched again after the reload rather than reusing the old pointer, and
      // the soldier is read from it at the top of the loop.
      gc = GameManager::Instance().GC.get();
      ASSERT_NE(gc, nullptr);
      ui::UiSystem::Get().Layout();
    }
  }
}

// The lambda's names end the test names, as in
// Screens/CourseFraming.ButtonsAreThumbSized/Portrait, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Screens, CourseFraming,
                         testing::Values(FramingScreen{"Landscape", false}, FramingScreen{"Portrait", true}),
                         [](const testing::TestParamInfo<FramingScreen>& info) { return std::string(info.param.name); });

}  // namespace
