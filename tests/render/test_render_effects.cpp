// The frame's sky, haze, sun shadow and blob shadows as the render system hands them to
// a backend (null renderer): what each component asks for, the switches, and where the
// shadow map lies.
#include <gtest/gtest.h>

#include <cmath>

#include "render/BlobShadow.h"
#include "render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using engine::Vec4;

class RenderEffectsTest : public testing_support::RenderTest {
 protected:
  render::Light* Sun(Vec3 euler) {
    auto* o = world->CreateObject("sun");
    o->SetRotation(engine::QuatFromEuler(euler));
    auto* light = o->AddComponent<render::Light>();
    light->shadows = true;
    return light;
  }
  render::BlobShadow* Blob(Vec3 at, float strength = 0.5f) {
    auto* o = world->CreateObject("blob");
    o->SetPosition(at);
    auto* b = o->AddComponent<render::BlobShadow>();
    b->strength = strength;
    return b;
  }
  const render::FrameView& View() { return null().lastView(); }
  // Points seen by the camera nearer than `distance` land inside the map.
  void ExpectViewInMap(const render::Camera& cam, float distance) {
    const engine::Mat4 toMap = View().shadow.lightViewProjection;
    const engine::Mat4 toWorld = glm::inverse(View().projection * View().view);
    const Vec3 eye = cam.gameObject().position();
    const Vec3 forward = cam.gameObject().rotation() * Vec3(0, 0, 1);
    for (float sx : {-1.0f, 0.0f, 1.0f})
      for (float sy : {-1.0f, 0.0f, 1.0f})
        for (float along : {1.0f, distance / 3, distance}) {
          Vec4 far = toWorld * Vec4(sx, sy, 1, 1);
          Vec3 ray = glm::normalize(Vec3(far) / far.w - eye);
          Vec4 p = toMap * Vec4(eye + ray * (along / glm::dot(ray, forward)), 1);
          EXPECT_TRUE(std::abs(p.x) <= 1 && std::abs(p.y) <= 1 && std::abs(p.z) <= 1)
              << "screen (" << sx << ", " << sy << ") at " << along << " m";
        }
  }
  // The map's texels per metre across its face.
  float TexelsPerMetre() {
    const engine::Mat4& m = View().shadow.lightViewProjection;
    return glm::length(Vec3(m[0][0], m[1][0], m[2][0])) * 0.5f * render::kShadowMapSize;
  }
};

TEST_F(RenderEffectsTest, TheCameraAsksForTheSkyAndTheHazeAndTheSwitchesTakeThemAway) {
  auto* cam = AddCamera({0, 0, -10});
  Frame();
  EXPECT_FALSE(View().sky.on) << "a flat background unless a sky colour is given";
  EXPECT_EQ(View().haze.density, 0);

  cam->backgroundColor = {0.8f, 0.9f, 1, 1};
  cam->skyColor = {0.2f, 0.4f, 0.9f, 1};
  cam->hazeColor = {0.7f, 0.8f, 0.9f, 1};
  cam->hazeStart = 30;
  cam->hazeEnd = 200;
  cam->hazeDensity = 1.5f;
  Frame();
  EXPECT_TRUE(View().sky.on);
  EXPECT_EQ(View().sky.horizon, cam->backgroundColor);
  EXPECT_EQ(View().sky.zenith, cam->skyColor);
  EXPECT_EQ(View().haze.density, 1.0f) << "clamped to all";
  EXPECT_EQ(View().haze.color, cam->hazeColor);
  EXPECT_EQ(View().haze.start, 30);
  EXPECT_EQ(View().haze.end, 200);

  rs().effects.sky = false;
  rs().effects.haze = false;
  Frame();
  EXPECT_FALSE(View().sky.on);
  EXPECT_EQ(View().haze.density, 0);
  EXPECT_EQ(View().clearColor, cam->backgroundColor);

  rs().effects = {};
  cam->hazeEnd = cam->hazeStart;  // no range: no haze rather than a division by zero
  Frame();
  EXPECT_EQ(View().haze.density, 0);
}

TEST_F(RenderEffectsTest, AShadowingSunCoversTheViewOutToItsShadowDistance) {
  auto* cam = AddCamera({0, 4, -10}, {10, 0, 0});
  render::Light* sun = Sun({50, 60, 0});
  sun->shadowDistance = 30;
  sun->shadowStrength = 0.7f;
  Frame();
  ASSERT_TRUE(View().shadow.on);
  EXPECT_FLOAT_EQ(View().shadow.strength, 0.7f);

  ExpectViewInMap(*cam, 29);
  const engine::Mat4 toMap = View().shadow.lightViewProjection;
  auto inside = [&](Vec3 world) {
    Vec4 p = toMap * Vec4(world, 1);
    return std::abs(p.x) <= 1 && std::abs(p.y) <= 1 && std::abs(p.z) <= 1;
  };
  const Vec3 eye = cam->gameObject().position();
  EXPECT_FALSE(inside(eye + cam->gameObject().rotation() * Vec3(0, 0, 120)));
  // Casters above the view, towards the sun, still fall inside (a tall tree, a cloud
  // bank over the course).
  EXPECT_TRUE(inside(Vec3(0, 4, 5) - View().lightDirection * 40.0f));

  // No shadows: the light's own switch, no strength, the render system's switch.
  sun->shadows = false;
  Frame();
  EXPECT_FALSE(View().shadow.on);
  sun->shadows = true;
  sun->shadowStrength = 0;
  Frame();
  EXPECT_FALSE(View().shadow.on);
  sun->shadowStrength = 0.5f;
  rs().effects.shadows = false;
  Frame();
  EXPECT_FALSE(View().shadow.on);
}

// The map moves in whole texels with the camera, so the edges of shadows do not crawl as
// the camera follows the soldier.
TEST_F(RenderEffectsTest, TheShadowMapMovesInWholeTexels) {
  auto* cam = AddCamera({0, 4, -10}, {10, 90, 0});
  Sun({50, 60, 0});
  const Vec3 fixed(3, 1, 2);
  auto texelOf = [&] {
    Frame();
    Vec4 p = View().shadow.lightViewProjection * Vec4(fixed, 1);
    return engine::Vec2((p.x * 0.5f + 0.5f) * render::kShadowMapSize, (p.y * 0.5f + 0.5f) * render::kShadowMapSize);
  };
  engine::Vec2 before = texelOf();
  for (float dz : {0.013f, 0.4f, 2.71f}) {
    cam->gameObject().SetPosition({0, 4, -10 + dz});
    engine::Vec2 now = texelOf(), step = now - before;
    EXPECT_NEAR(step.x, std::round(step.x), 0.02) << dz;
    EXPECT_NEAR(step.y, std::round(step.y), 0.02) << dz;
  }
}

// The box has some room around the view and is kept while the view stays inside it, so
// the map is not drawn again for every step of the camera; a view that leaves it, a
// much smaller view or a turned sun gets a fresh box around it.
TEST_F(RenderEffectsTest, TheShadowBoxIsKeptWhileTheViewStaysInsideIt) {
  auto* cam = AddCamera({0, 4, -10}, {10, 90, 0});
  render::Light* sun = Sun({50, 60, 0});
  sun->shadowDistance = 30;
  Frame();
  const engine::Mat4 first = View().shadow.lightViewProjection;
  const float fine = TexelsPerMetre();
  for (float dz : {0.3f, -0.6f, 1.0f}) {
    cam->gameObject().SetPosition({0, 4, -10 + dz});
    Frame();
    EXPECT_EQ(View().shadow.lightViewProjection, first) << dz;
    ExpectViewInMap(*cam, 29);
  }
  cam->gameObject().SetPosition({0, 4, 5});
  Frame();
  EXPECT_NE(View().shadow.lightViewProjection, first) << "the view left the box";
  ExpectViewInMap(*cam, 29);
  EXPECT_NEAR(TexelsPerMetre(), fine, fine * 0.05f) << "a fresh box of the same size";

  sun->shadowDistance = 15;
  Frame();
  EXPECT_GT(TexelsPerMetre(), fine * 1.5f) << "a smaller view gets a finer map";
  ExpectViewInMap(*cam, 14);
  const engine::Mat4 small = View().shadow.lightViewProjection;
  sun->gameObject().SetRotation(engine::QuatFromEuler({55, 60, 0}));
  Frame();
  EXPECT_NE(View().shadow.lightViewProjection, small) << "the sun turned";
  ExpectViewInMap(*cam, 14);
}

TEST_F(RenderEffectsTest, CastersOutsideTheViewAreKeptForTheShadowPassOnly) {
  AddCamera({0, 4, -10}, {10, 0, 0});
  render::Light* sun = Sun({50, 0, 0});  // from behind the camera, high
  AddMesh("box", {0, 0, 0}, "in view");
  AddMesh("box", {0, 0, 0}, "in view, casts nothing")->castShadows = false;
  // Above and behind the camera: out of its view, but its shadow falls ahead of it.
  AddMesh("box", {0, 14, -14}, "overhead");
  AddMesh("box", {0, 14, -14}, "overhead, casts nothing")->castShadows = false;
  AddMesh("box", {0, 14, -14}, "overhead, unseen")->color = Color::Clear();
  AddMesh("box", {900, 0, 0}, "far away");
  AddMesh("box", {0, 0, 1}, "only a shadow")->shadowOnly = true;
  AddMesh("box", {900, 0, 1}, "only a shadow, far away")->shadowOnly = true;
  Frame();
  EXPECT_EQ(rs().lastFrame().meshes, 2) << "a shadow alone is never seen";
  EXPECT_EQ(rs().culledLastFrame(), 4);
  EXPECT_EQ(rs().lastFrame().shadowCasters, 3) << "the one in view, the one overhead and the shadow alone";
  ASSERT_EQ(null().lastMeshes().size(), 2u);
  EXPECT_FALSE(null().lastMeshes()[1].castShadows);
  EXPECT_TRUE(null().lastMeshes()[1].receiveShadows);

  sun->shadows = false;
  Frame();
  EXPECT_EQ(rs().lastFrame().shadowCasters, 0);
}

TEST_F(RenderEffectsTest, BlobShadowsFollowTheirObjectsUpToTheLimit) {
  AddCamera({0, 0, -10});
  render::BlobShadow* first = Blob({1, 2, 3});
  first->floor = 0.5f;
  first->radius = 0.8f;
  first->strength = 3;  // more than all: all
  Blob({0, 0, 0}, 0)->radius = 1;  // no strength: nothing to draw
  Blob({0, 0, 0})->gameObject().SetActive(false);
  for (int i = 0; i < render::kMaxBlobs + 2; ++i) Blob({float(i), 0, 0});
  Frame();
  ASSERT_EQ(null().lastBlobs().size(), size_t(render::kMaxBlobs));
  const render::BlobDraw& b = null().lastBlobs()[0];
  EXPECT_EQ(b.position, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(b.floor, 0.5f);
  EXPECT_FLOAT_EQ(b.radius, 0.8f);
  EXPECT_FLOAT_EQ(b.strength, 1.0f);

  first->gameObject().SetPosition({4, 5, 6});
  Frame();
  EXPECT_EQ(null().lastBlobs()[0].position, Vec3(4, 5, 6)) << "read again every frame";
  rs().effects.blobs = false;
  Frame();
  EXPECT_TRUE(null().lastBlobs().empty());
}

}  // namespace
