#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "render/InputEvents.h"
#include "render/Camera.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"
#include "ui/Button.h"

namespace {

class WindowTest : public testing_support::UiTest {
 protected:
  void Push(render::InputEventType type, engine::Vec2 p, int button = 1) {
    render::InputEvent e;
    e.type = type;
    e.position = p;
    e.button = button;
    render::InputQueue::Get().Push(e);
  }
};

TEST_F(WindowTest, TheWindowsLeftButtonAndTouchesTapWidgets) {
  ui::Image* img = Box("Play", nullptr, 0, 0, 100, 100);
  int clicks = 0;
  img->gameObject().AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
  Push(render::InputEventType::PointerDown, {50, 50}, 3);  // right button: ignored
  Push(render::InputEventType::PointerUp, {50, 50}, 3);
  Frame();
  EXPECT_EQ(clicks, 0);
  Push(render::InputEventType::PointerDown, {50, 50});
  Push(render::InputEventType::PointerUp, {50, 50});
  // Press and release arrive within the same frame and must still make one click.
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, WidgetsGoIntoTheRenderersFrameList) {
  render::RenderSystem& rs = render::RenderSystem::Get();  // headless: the null renderer
  Box("A", nullptr, 0, 0, 100, 100);
  Box("B", nullptr, 200, 0, 100, 100);
  EXPECT_EQ(&sys->drawList(), &rs.drawList());
  Frame();
  // One quad for each box; a list that was not cleared would give 4 on the second frame.
  EXPECT_EQ(rs.lastFrame().quads, 2);
  EXPECT_EQ(rs.drawList().size(), 0u);  // drawn and cleared
  Frame();
  EXPECT_EQ(rs.lastFrame().quads, 2);  // filled afresh each frame, not piled up
}

}  // namespace

namespace {

// A headless run of the game builds no frames at all: no meshes gathered, no widgets turned
// into quads; the interface is still laid out, so taps still reach its buttons.
TEST_F(WindowTest, AnUndrawnNullRendererBuildsNoFramesButTapsStillLand) {
  render::RenderConfig config;
  config.skipUndrawn = true;
  render::RenderSystem& rs = render::RenderSystem::Install(config);
  EXPECT_FALSE(rs.buildsFrames());
  auto* camera = world->CreateObject("Camera");
  camera->AddComponent<render::Camera>();
  auto* mesh = world->CreateObject("Mesh");
  mesh->SetPosition({0, 0, 5});
  mesh->AddComponent<render::MeshFilter>()->sharedMesh = render::PrimitiveMesh("Cube");
  mesh->AddComponent<render::MeshRenderer>();
  ui::Image* img = Box("Play", nullptr, 0, 0, 100, 100);
  int clicks = 0;
  img->gameObject().AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
  Frame();
  EXPECT_EQ(rs.lastFrame().meshes, 0);
  EXPECT_EQ(rs.lastFrame().quads, 0);
  EXPECT_EQ(rs.drawList().size(), 0u);
  Push(render::InputEventType::PointerDown, {50, 50});
  Push(render::InputEventType::PointerUp, {50, 50});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ScreenRect(&img->gameObject()).w, 100);
}

}  // namespace
