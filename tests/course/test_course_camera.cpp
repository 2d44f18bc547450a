// The course camera frames the soldier and the course ahead on a wide and on a tall
// screen, and leaves the landscape framing exactly as designed.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/WorldFixture.h"
#include "gameplay/course/CourseCamera.h"
#include "gameplay/session/GameManager.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"

namespace {

struct Screen {
  const char* name;
  bool portrait;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class CourseCameraFraming : public testing_support::WorldTest, public testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    render::RenderConfig config;
    config.window.portrait = GetParam().portrait;
    render::RenderSystem::Install(config);
    target = world->CreateObject("Soldier");
    target->SetPosition({0, 2, -10});
    auto* o = world->CreateObject("MainCamera");
    o->SetRotation(engine::QuatFromEuler({6, 90, 0}));  // as the gameplay scene: side view, slightly down
    camera = o->AddComponent<render::Camera>();
    camera->fieldOfView = 50;
    follow = o->AddComponent<CourseCamera>();
    follow->Target = target;
    follow->Offset = {-11, 1.2f, -2.5f};
    Frames(3);
  }
  // Where a point lands on the screen, as fractions of its width and height.
  engine::Vec2 OnScreen(engine::Vec3 world_point) {
    const engine::Vec2 size = render::RenderSystem::Get().screenSize();
    auto p = camera->WorldToScreenPoint(world_point, size);
    EXPECT_TRUE(p.has_value());
    return p ? engine::Vec2(p->x / size.x, p->y / size.y) : engine::Vec2(-1, -1);
  }

  engine::GameObject* target = nullptr;
  render::Camera* camera = nullptr;
  CourseCamera* follow = nullptr;
};

TEST_P(CourseCameraFraming, ShowsTheSoldierLeftOfTheMiddleAndTheCourseAhead) {
  const engine::Vec2 soldier = OnScreen(target->position());
  EXPECT_GT(soldier.x, 0.25f);
  EXPECT_LT(soldier.x, 0.5f);
  EXPECT_GT(soldier.y, 0.3f);
  EXPECT_LT(soldier.y, 0.7f);
  // The course runs towards -z: five metres ahead is still in view, on the right.
  const engine::Vec2 ahead = OnScreen(target->position() + engine::Vec3(0, 0, -5));
  EXPECT_GT(ahead.x, 0.5f);
  EXPECT_LT(ahead.x, 0.95f);
}

TEST_P(CourseCameraFraming, KeepsTheDesignedViewOnAWideScreenAndFollowsOnBoth) {
  const engine::Vec3 offset = GetParam().portrait ? follow->PortraitOffset : follow->Offset;
  EXPECT_EQ(follow->CurrentOffset(), offset);
  EXPECT_FLOAT_EQ(camera->fieldOfView, GetParam().portrait ? follow->PortraitFieldOfView : 50.0f);
  const engine::Vec3 at = camera->gameObject().position() - target->position();
  EXPECT_NEAR(at.x, offset.x, 1e-4f);
  EXPECT_NEAR(at.y, offset.y, 1e-4f);
  EXPECT_NEAR(at.z, offset.z, 1e-4f);
  // A jump ahead: the camera eases after the soldier and settles at the same offset.
  target->SetPosition(target->position() + engine::Vec3(0, 1, -6));
  Frames(1);
  EXPECT_GT((camera->gameObject().position() - target->position() - offset).z, 0.5f);
  Frames(300);
  const engine::Vec3 settled = camera->gameObject().position() - target->position();
  EXPECT_NEAR(settled.z, offset.z, 1e-3f);
  EXPECT_NEAR(settled.y, offset.y, 1e-3f);
}

// High above the deck he left, with the next piece far ahead: the camera stands back so
// that the deck stays above the button row, his head below the top and the piece on screen.
TEST_P(CourseCameraFraming, AClimbKeepsTheDeckAboveTheButtonsAndThePieceAheadInView) {
  const engine::Vec3 deck = target->position();
  const engine::Vec3 high = deck + engine::Vec3(0, 9, -3);
  const float aheadZ = deck.z - 11;
  camera->gameObject().SetPosition(follow->Framing(high, deck.y, &aheadZ));
  EXPECT_GT(std::abs(camera->gameObject().position().x - high.x), std::abs(follow->CurrentOffset().x));
  const engine::Vec2 ground = OnScreen({high.x, deck.y, high.z});
  EXPECT_LT(ground.y, 1 - follow->BottomMargin + 0.02f);
  const engine::Vec2 head = OnScreen(high + engine::Vec3(0, follow->Height, 0));
  EXPECT_GT(head.y, follow->TopMargin - 0.02f);
  const engine::Vec2 ahead = OnScreen({high.x, deck.y, aheadZ});
  EXPECT_GT(ahead.x, 0.0f);
  EXPECT_LT(ahead.x, 1.0f);
}

TEST_P(CourseCameraFraming, PushesInOnACrashedBody) {
  engine::GameObject* body = world->CreateObject("Body");
  body->SetPosition({0, 0.3f, -12});
  follow->PushIn(body, 0.5f);
  Frames(300);
  const engine::Vec3 at = camera->gameObject().position() - body->position();
  EXPECT_NEAR(at.x, follow->CurrentOffset().x * 0.5f, 1e-3f);
}

// A checkpoint restart is a new scene with a new camera: it starts from the last view and
// glides to the new deck instead of cutting there.
TEST_P(CourseCameraFraming, AfterACheckpointRestartGlidesOnFromTheLastView) {
  const engine::Vec3 last = camera->gameObject().position();
  TolvarInteractive::Ludora::GameController::GameManager::Instance().FirstStartCheck = true;
  target->SetPosition(target->position() + engine::Vec3(0, -1, -8));
  auto* o = world->CreateObject("NextCamera");
  o->SetRotation(engine::QuatFromEuler({6, 90, 0}));
  o->AddComponent<render::Camera>()->fieldOfView = 50;
  auto* next = o->AddComponent<CourseCamera>();
  next->Target = target;
  next->Offset = follow->Offset;
  Frame();
  EXPECT_LT(glm::distance(o->position(), last), 0.5f);
  Frames(300);
  EXPECT_NEAR((o->position() - target->position()).z, next->CurrentOffset().z, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CourseCameraFraming,
                         testing::Values(Screen{"Landscape", false}, Screen{"Portrait", true}),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
