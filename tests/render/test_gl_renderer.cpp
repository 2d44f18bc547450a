// The OpenGL backend, drawn into a hidden window and read back through a screenshot.
// Runs only where a display can be reached (xvfb-run -a gives one); skipped elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/WorldFixture.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/ImageCodec.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"
#include "render/Textures.h"

namespace {

using engine::Color;
using engine::Vec3;

struct Rgb {
  int r, g, b;
};

class GLRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    engine::Log::StartCapture();
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = false;
    cfg.dataDir = data.path();
    cfg.assetRoots = engine::Application::DefaultAssetRoots();
    cfg.assetRoots.insert(cfg.assetRoots.begin(), assets.path());
    world = std::make_unique<engine::World>(cfg);
    render::RenderConfig rc;
    rc.window.hidden = true;
    rc.window.vsync = false;
    rs = &render::RenderSystem::Install(rc);
    ASSERT_STREQ(rs->renderer().name(), "gl");
    rs->ambient = Color::Black();
  }
  void TearDown() override {
    world.reset();
    engine::Log::StopCapture();
  }

  engine::GameObject* Box(Vec3 at, float size, Color c) {
    auto* o = world->CreateObject("box");
    o->SetPosition(at);
    o->SetLocalScale({size, size, size});
    o->AddComponent<render::MeshFilter>()->sharedMesh = render::PrimitiveMesh("box");
    o->AddComponent<render::MeshRenderer>()->color = c;
    return o;
  }
  render::Image Shot() {
    std::string file = data.file("shot.png");
    EXPECT_TRUE(rs->Screenshot(file));
    auto img = render::LoadImageFile(file);
    return img ? *img : render::Image{};
  }
  static Rgb At(const render::Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // The pixel where a world point shows, for the camera `cam`.
  static std::pair<int, int> PixelOf(const render::Camera& cam, Vec3 world) {
    auto p = cam.WorldToScreenPoint(world, {1280, 720});
    EXPECT_TRUE(p.has_value());
    return p ? std::pair{int(p->x), int(p->y)} : std::pair{0, 0};
  }
  Rgb AtWorld(const render::Image& img, const render::Camera& cam, Vec3 world) {
    auto [x, y] = PixelOf(cam, world);
    return At(img, x, y);
  }
  render::Image Draw() {
    clock.Advance(1.0 / 60);
    world->Tick();
    return Shot();
  }
  static void ExpectNear(Rgb got, Rgb want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 3) << where;
    EXPECT_NEAR(got.g, want.g, 3) << where;
    EXPECT_NEAR(got.b, want.b, 3) << where;
  }

  testing_support::TempDir data, assets;
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
  render::RenderSystem* rs = nullptr;
};

TEST_F(GLRendererTest, DrawsTheLitSceneAndTheOverlayOnTop) {
  EXPECT_FALSE(rs->Screenshot(data.file("early.png")));  // nothing drawn yet

  auto* cam = world->CreateObject("cam");
  cam->SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<render::Camera>();
  camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  // Light along +z: the faces turned to the camera get all of it.
  world->CreateObject("sun")->AddComponent<render::Light>();
  Box({0, 0, 0}, 2, {1, 0, 0, 1});
  Box({4, 0, 0}, 2, {0, 1, 0, 1});
  // A picture on a box face: its top row must show at the top.
  auto* pictured = Box({-4, 0, 0}, 2, Color::White());
  pictured->GetComponent<render::MeshRenderer>()->SetTexture(
      render::MakeTexture(render::Image{1, 2, {255, 255, 0, 255, 0, 255, 255, 255}}, "yellow over cyan"));

  auto quad = [](float x, float y, float w, float h, Color c) {
    render::Quad2D q;
    q.x = x, q.y = y, q.w = w, q.h = h, q.color = c;
    return q;
  };
  render::DrawList2D& list = rs->drawList();
  list.Add(quad(0, 0, 100, 100, {0, 0, 1, 1}));
  list.Add(quad(600, 330, 80, 60, {1, 1, 1, 0.5f}));  // over the red box, half through
  render::Quad2D radial = quad(1100, 20, 100, 100, {0, 1, 0, 1});
  radial.fill = render::Quad2D::Fill::Radial360;
  radial.fillAmount = 0.25f;  // the top right quarter
  list.Add(radial);
  render::Quad2D bar = quad(20, 600, 200, 40, {1, 0, 1, 1});
  bar.fill = render::Quad2D::Fill::Horizontal;
  bar.fillAmount = 0.5f;
  list.Add(bar);
  render::Quad2D clipped = quad(300, 600, 200, 40, {1, 1, 0, 1});
  clipped.clipX = 300, clipped.clipY = 0, clipped.clipW = 50, clipped.clipH = 720;
  list.Add(clipped);
  render::Quad2D pic = quad(600, 600, 100, 50, Color::White());
  pic.texture = render::MakeTexture(render::Image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}}, "red, blue");
  list.Add(pic);
  // A quarter turn clockwise: the picture's left texel ends up on top.
  render::Quad2D turned = quad(900, 560, 200, 40, Color::White());
  turned.texture = pic.texture;
  turned.angle = 3.14159265f / 2;
  list.Add(turned);

  clock.Advance(1.0 / 60);
  world->Tick();
  EXPECT_EQ(rs->lastFrame().meshes, 3);
  EXPECT_EQ(rs->lastFrame().quads, 7);
  render::Image img = Shot();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  const Rgb sky{51, 102, 153};
  ExpectNear(At(img, 640, 200), sky, "background");
  ExpectNear(At(img, 640, 420), {255, 0, 0}, "red box, lit face");
  ExpectNear(At(img, 640, 360), {255, 128, 128}, "white at half over red");
  // +x is to the right of the screen.
  Rgb right = At(img, 640 + 250, 360);
  EXPECT_GT(right.g, 200);
  EXPECT_LT(right.r, 10);
  Rgb top = At(img, 640 - 250, 360 - 40), bottom = At(img, 640 - 250, 360 + 40);
  ExpectNear(top, {255, 255, 0}, "picture's top row");
  ExpectNear(bottom, {0, 255, 255}, "picture's bottom row");
  ExpectNear(At(img, 50, 50), {0, 0, 255}, "quad");
  ExpectNear(At(img, 1175, 45), {0, 255, 0}, "radial fill, first quarter");
  ExpectNear(At(img, 1125, 95), sky, "radial fill, beyond its amount");
  ExpectNear(At(img, 1125, 45), sky, "radial fill, last quarter");
  ExpectNear(At(img, 70, 620), {255, 0, 255}, "horizontal fill");
  ExpectNear(At(img, 170, 620), sky, "horizontal fill, beyond its amount");
  ExpectNear(At(img, 320, 620), {255, 255, 0}, "inside the clip");
  ExpectNear(At(img, 400, 620), sky, "outside the clip");
  ExpectNear(At(img, 615, 625), {255, 0, 0}, "picture's left texel");
  ExpectNear(At(img, 685, 625), {0, 0, 255}, "picture's right texel");
  ExpectNear(At(img, 1000, 510), {255, 0, 0}, "turned picture, left texel on top");
  ExpectNear(At(img, 1000, 650), {0, 0, 255}, "turned picture, right texel below");
  ExpectNear(At(img, 920, 580), sky, "turned picture, where it lay before the turn");

  // The list was drawn once; the next frame shows the scene alone.
  clock.Advance(1.0 / 60);
  world->Tick();
  img = Shot();
  ExpectNear(At(img, 50, 50), sky, "quad gone");
  ExpectNear(At(img, 640, 360), {255, 0, 0}, "red box without the veil");
}

// Two halves of one shape, each told its place in it: they cut and turn as the whole would.
TEST_F(GLRendererTest, PiecesOfAShapeCutAndTurnAsOne) {
  world->CreateObject("cam")->AddComponent<render::Camera>()->backgroundColor = Color::Black();
  auto halves = [](float x, float y, float w, float h) {
    render::Quad2D left, right;
    left.x = x, left.y = y, left.w = w / 2, left.h = h, left.color = {1, 0, 0, 1};
    left.part1x = 0.5f;
    right = left;
    right.x = x + w / 2, right.color = {0, 0, 1, 1};
    right.part0x = 0.5f, right.part1x = 1;
    return std::pair{left, right};
  };
  render::DrawList2D& list = rs->drawList();
  auto [cutL, cutR] = halves(100, 100, 200, 200);
  cutL.fill = cutR.fill = render::Quad2D::Fill::Radial360;
  cutL.fillAmount = cutR.fillAmount = 0.25f;  // the shape's top right quarter: the right half only
  list.Add(cutL);
  list.Add(cutR);
  auto [turnL, turnR] = halves(600, 300, 200, 100);
  turnL.angle = turnR.angle = 3.14159265f / 2;  // about the shape's centre (700, 350)
  list.Add(turnL);
  list.Add(turnR);
  clock.Advance(1.0 / 60);
  world->Tick();
  render::Image img = Shot();
  ASSERT_EQ(img.width, 1280);
  ExpectNear(At(img, 250, 150), {0, 0, 255}, "cut shape, top right quarter");
  ExpectNear(At(img, 175, 125), {0, 0, 0}, "cut shape, top left quarter");
  ExpectNear(At(img, 250, 250), {0, 0, 0}, "cut shape, bottom right quarter");
  ExpectNear(At(img, 700, 290), {255, 0, 0}, "turned shape, left half on top");
  ExpectNear(At(img, 700, 410), {0, 0, 255}, "turned shape, right half below");
  ExpectNear(At(img, 620, 350), {0, 0, 0}, "turned shape, where it lay before the turn");
}

TEST_F(GLRendererTest, EditedMeshesAndPicturesAreUploadedAgain) {
  auto* cam = world->CreateObject("cam");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<render::Camera>()->backgroundColor = Color::Black();
  world->CreateObject("sun")->AddComponent<render::Light>();
  auto* box = Box({0, 0, 0}, 2, Color::White());
  render::MeshPtr mesh = box->GetComponent<render::MeshFilter>()->mesh();
  auto tex = render::MakeTexture(render::Image{1, 1, {255, 0, 0, 255}});
  box->GetComponent<render::MeshRenderer>()->SetTexture(tex);

  clock.Advance(1.0 / 60);
  world->Tick();
  render::Image img = Shot();
  ExpectNear(At(img, 640, 360), {255, 0, 0}, "first picture");

  // Shrink the box to nothing on the left half of the screen and repaint the picture.
  auto v = mesh->vertices();
  for (auto& p : v) p.x = std::max(p.x, 0.0f);
  mesh->SetVertices(v);
  tex->mutableImage().rgba = {0, 0, 255, 255};
  clock.Advance(1.0 / 60);
  world->Tick();
  img = Shot();
  ExpectNear(At(img, 640 + 30, 360), {0, 0, 255}, "second picture");
  ExpectNear(At(img, 640 - 30, 360), {0, 0, 0}, "cut away");

  // A picture of another size gets storage of that size (same-size changes are written in place).
  tex->mutableImage() = render::Image{2, 1, {0, 255, 0, 255, 0, 255, 0, 255}};
  clock.Advance(1.0 / 60);
  world->Tick();
  img = Shot();
  ExpectNear(At(img, 640 + 30, 360), {0, 255, 0}, "a picture of a new size");
}

// A picture read from a file is drawn from the GPU's copy alone once uploaded (its size stays
// known), and its pixels come back when the renderer goes away; a picture made by code, which
// may be changed, keeps its own.
TEST_F(GLRendererTest, APictureFromAFileLivesOnTheGpuOnlyAndComesBackWhenTheRendererEnds) {
  render::ClearTextureCache();
  render::Image red{2, 2, {}};
  for (int i = 0; i < 4; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
  const auto png = render::EncodePng(red);
  assets.Write("Resources/Pictures/Red.png", std::string(png.begin(), png.end()));
  render::TexturePtr fromFile = render::LoadTexture("Pictures/Red");
  ASSERT_TRUE(fromFile);
  const std::vector<std::uint8_t> decoded = fromFile->image().rgba;
  auto made = render::MakeTexture(render::Image{1, 1, {0, 0, 255, 255}});

  auto* cam = world->CreateObject("cam");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<render::Camera>()->backgroundColor = Color::Black();
  world->CreateObject("sun")->AddComponent<render::Light>();
  Box({-1.5f, 0, 0}, 2, Color::White())->GetComponent<render::MeshRenderer>()->SetTexture(fromFile);
  Box({1.5f, 0, 0}, 2, Color::White())->GetComponent<render::MeshRenderer>()->SetTexture(made);
  render::Camera* view = cam->GetComponent<render::Camera>();
  for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the uploaded copy alone
    render::Image img = Draw();
    ExpectNear(AtWorld(img, *view, {-1.5f, 0, -1}), {255, 0, 0}, "the file's picture");
    ExpectNear(AtWorld(img, *view, {1.5f, 0, -1}), {0, 0, 255}, "the made picture");
    EXPECT_TRUE(fromFile->image().rgba.empty());
    EXPECT_EQ(fromFile->width(), 2);
    EXPECT_EQ(fromFile->height(), 2);
    EXPECT_EQ(made->image().rgba.size(), 4u);
  }
  world.reset();
  EXPECT_EQ(fromFile->image().rgba, decoded);
  EXPECT_FALSE(fromFile->pixelsReleased());
  render::ClearTextureCache();
}

// Seen from above: a box hangs over the ground and the sun, slanting, throws its shadow
// beside it; a second box above and behind the camera, out of its view, throws one too.
TEST_F(GLRendererTest, TheSunsShadowDarkensWhatLiesBehindACasterOnly) {
  auto* camObj = world->CreateObject("cam");
  camObj->SetPosition({0, 12, 0});
  camObj->SetRotation(engine::QuatFromEuler({90, 0, 0}));
  auto* cam = camObj->AddComponent<render::Camera>();
  cam->backgroundColor = Color::Black();
  auto* sunObj = world->CreateObject("sun");
  sunObj->SetRotation(engine::QuatFromEuler({60, 0, 0}));  // down and towards +z
  auto* sun = sunObj->AddComponent<render::Light>();
  sun->shadows = true;
  sun->shadowStrength = 0.5f;
  auto* ground = world->CreateObject("ground");
  ground->SetLocalScale({20, 0.1f, 20});
  ground->AddComponent<render::MeshFilter>()->sharedMesh = render::PrimitiveMesh("box");
  auto* groundRenderer = ground->AddComponent<render::MeshRenderer>();
  auto* caster = Box({0, 3, 0}, 1, Color::White())->GetComponent<render::MeshRenderer>();
  Box({0, 11, -9}, 1, Color::White());
  Box({-4, 1, -2}, 0.02f, Color::White());  // a speck: not worth drawing into the map

  const Vec3 dir = sun->direction();
  auto shadowOf = [&](Vec3 above) { return above + dir * ((above.y - 0.05f) / -dir.y); };
  const Vec3 underCaster = shadowOf({0, 3, 0}), underUnseen = shadowOf({0, 11, -9}), open{4, 0.05f, 2};
  const int lit = int(255 * -dir.y + 0.5f), shaded = int(255 * -dir.y * 0.5f + 0.5f);

  render::Image img = Draw();
  EXPECT_EQ(rs->lastFrame().shadowCasters, 3);
  ExpectNear(AtWorld(img, *cam, open), {lit, lit, lit}, "open ground");
  ExpectNear(AtWorld(img, *cam, underCaster), {shaded, shaded, shaded}, "in the caster's shadow");
  ExpectNear(AtWorld(img, *cam, underUnseen), {shaded, shaded, shaded}, "in the unseen caster's shadow");
  ExpectNear(AtWorld(img, *cam, {0, 3.5f, 0}), {lit, lit, lit}, "the caster's own top");
  EXPECT_TRUE(rs->lastFrame().shadowMapDrawn);
  img = Draw();
  EXPECT_FALSE(rs->lastFrame().shadowMapDrawn) << "nothing moved: the map is kept";
  ExpectNear(AtWorld(img, *cam, underCaster), {shaded, shaded, shaded}, "in the kept map's shadow");

  caster->castShadows = false;
  img = Draw();
  EXPECT_TRUE(rs->lastFrame().shadowMapDrawn);
  ExpectNear(AtWorld(img, *cam, underCaster), {lit, lit, lit}, "a caster told not to cast");
  ExpectNear(AtWorld(img, *cam, underUnseen), {shaded, shaded, shaded}, "the other still casts");
  // Only its shadow: the caster is not drawn where it hangs, its shadow falls as before.
  caster->castShadows = true;
  caster->shadowOnly = true;
  caster->color = {1, 0, 0, 1};  // red, were it drawn
  img = Draw();
  ExpectNear(AtWorld(img, *cam, underCaster), {shaded, shaded, shaded}, "the shadow of a shadow alone");
  ExpectNear(AtWorld(img, *cam, {0, 3.5f, 0}), {lit, lit, lit}, "the sunlit ground where the caster would show");
  caster->shadowOnly = false;
  caster->color = Color::White();
  groundRenderer->receiveShadows = false;
  img = Draw();
  ExpectNear(AtWorld(img, *cam, underUnseen), {lit, lit, lit}, "ground told not to receive");
  groundRenderer->receiveShadows = true;
  sun->shadows = false;
  img = Draw();
  ExpectNear(AtWorld(img, *cam, underUnseen), {lit, lit, lit}, "sun without shadows");
  EXPECT_EQ(rs->lastFrame().shadowCasters, 0);
}

TEST_F(GLRendererTest, TheSkyRunsFromTheHorizonToItsColourOverhead) {
  auto* cam = world->CreateObject("cam")->AddComponent<render::Camera>();
  cam->backgroundColor = {0.9f, 0.9f, 1.0f, 1};
  cam->skyColor = {0.1f, 0.3f, 0.8f, 1};
  render::Image img = Draw();
  ExpectNear(At(img, 640, 360), {230, 230, 255}, "eye level: the horizon's colour");
  ExpectNear(At(img, 640, 700), {230, 230, 255}, "below eye level as well");
  // At the top of the picture the view points 30 degrees up (sin 30 deg = 0.5).
  const float k = std::pow(0.5f, 0.55f);
  auto mixed = [&](float h, float z) { return int((h + (z - h) * k) * 255 + 0.5f); };
  ExpectNear(At(img, 640, 0), {mixed(0.9f, 0.1f), mixed(0.9f, 0.3f), mixed(1.0f, 0.8f)}, "the top");
  cam->skyColor = Color::Clear();
  img = Draw();
  ExpectNear(At(img, 640, 0), {230, 230, 255}, "no sky colour: flat");
}

TEST_F(GLRendererTest, HazeFadesFarSurfacesTowardsItsColour) {
  auto* cam = world->CreateObject("cam")->AddComponent<render::Camera>();
  cam->backgroundColor = Color::Black();
  cam->hazeColor = {1, 0, 0, 1};
  cam->hazeStart = 50;
  cam->hazeEnd = 250;
  cam->hazeDensity = 0.8f;
  world->CreateObject("sun")->AddComponent<render::Light>();
  Box({-3, 0, 10}, 2, Color::White());
  Box({90, 0, 300}, 60, Color::White());
  render::Image img = Draw();
  ExpectNear(AtWorld(img, *cam, {-3, 0, 9}), {255, 255, 255}, "near: clear");
  ExpectNear(AtWorld(img, *cam, {90, 0, 270}), {255, 51, 51}, "far: hazed as much as the density allows");
}

// A dim light darkens a lit box but leaves an unlit one its own colour.
TEST_F(GLRendererTest, AnUnlitMeshKeepsItsColourUnderADimLight) {
  auto* cam = world->CreateObject("cam")->AddComponent<render::Camera>();
  cam->backgroundColor = Color::Black();
  world->CreateObject("sun")->AddComponent<render::Light>()->intensity = 0.2f;
  const Color green{0.2f, 0.8f, 0.4f, 1};
  Box({-2, 0, 10}, 2, green);
  Box({2, 0, 10}, 2, green)->GetComponent<render::MeshRenderer>()->unlit = true;
  render::Image img = Draw();
  ExpectNear(AtWorld(img, *cam, {2, 0, 9}), {51, 204, 102}, "unlit: its own colour");
  EXPECT_LT(AtWorld(img, *cam, {-2, 0, 9}).g, 150) << "lit: darkened by the dim light";
}

// A blob shadow seen from above: dark in the middle, soft towards its radius, only on
// the surface at its floor, not on a box standing higher inside its circle.
TEST_F(GLRendererTest, ABlobShadowDarkensTheFloorUnderItsObject) {
  auto* camObj = world->CreateObject("cam");
  camObj->SetPosition({0, 10, 0});
  camObj->SetRotation(engine::QuatFromEuler({90, 0, 0}));
  auto* cam = camObj->AddComponent<render::Camera>();
  cam->backgroundColor = Color::Black();
  auto* sun = world->CreateObject("sun");
  sun->SetRotation(engine::QuatFromEuler({90, 0, 0}));
  sun->AddComponent<render::Light>();
  auto* ground = world->CreateObject("ground");
  ground->SetLocalScale({20, 0.1f, 20});
  ground->AddComponent<render::MeshFilter>()->sharedMesh = render::PrimitiveMesh("box");
  ground->AddComponent<render::MeshRenderer>();
  Box({-0.4f, 0.75f, 0.4f}, 0.5f, Color::White());
  auto* blobObj = world->CreateObject("blob");
  blobObj->SetPosition({0, 2, 0});
  auto* blob = blobObj->AddComponent<render::BlobShadow>();
  blob->radius = 1;
  blob->strength = 0.6f;
  blob->floor = 0.05f;
  render::Image img = Draw();
  ExpectNear(AtWorld(img, *cam, {0, 0.05f, 0}), {102, 102, 102}, "the middle");
  ExpectNear(AtWorld(img, *cam, {0.65f, 0.05f, 0}), {179, 179, 179}, "half way out");
  ExpectNear(AtWorld(img, *cam, {2, 0.05f, 0}), {255, 255, 255}, "outside");
  ExpectNear(AtWorld(img, *cam, {-0.4f, 1.0f, 0.4f}), {255, 255, 255}, "a higher surface");
  blob->floor = -3;  // the floor is far below: nothing near the ground is shaded
  img = Draw();
  ExpectNear(AtWorld(img, *cam, {0, 0.05f, 0}), {255, 255, 255}, "floor elsewhere");
}

}  // namespace
