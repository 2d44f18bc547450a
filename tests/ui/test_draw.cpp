/*
 * Checks the list of quads that a frame makes out of the widget tree. Each test puts widgets on
 * the fixture's canvas, runs a frame through Drawn and looks at the quads by index. That works
 * because the list is in drawing order, from the back to the front. Widgets that would show
 * nothing leave no quad, so the size of the list is part of the result.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/CanvasGroup.h"

using engine::GameObject;
using render::Quad2D;

namespace {

class DrawTest : public testing_support::UiTest {
 protected:
  // Returns the live list of the draw system, which the next frame fills anew. Tests that go on
  // looking at the quads copy them with a plain auto.
  const std::vector<Quad2D>& Drawn() {
    Frame();
    return sys->drawList().quads();
  }
};

TEST_F(DrawTest, FilledImagesCarryTheirFillToTheQuad) {
  ui::Image* bar = Box("Bar", nullptr, 10, 20, 300, 30);
  bar->fillMethod = ui::FillMethod::Horizontal;
  bar->fillAmount = 0.3f;
  ui::Image* ring = Box("Ring", nullptr, 400, 20, 64, 64);
  ring->fillMethod = ui::FillMethod::Radial360;
  ring->fillAmount = 1.7f;  // clamped
  ui::Image* plain = Box("Plain", nullptr, 500, 20, 10, 10);
  plain->fillAmount = 0.1f;  // no fill method: drawn whole
  auto quads = Drawn();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].fill, Quad2D::Fill::Horizontal);
  EXPECT_FLOAT_EQ(quads[0].fillAmount, 0.3f);
  EXPECT_FLOAT_EQ(quads[0].x, 10);
  EXPECT_FLOAT_EQ(quads[0].w, 300);
  EXPECT_EQ(quads[1].fill, Quad2D::Fill::Radial360);
  EXPECT_FLOAT_EQ(quads[1].fillAmount, 1);
  EXPECT_EQ(quads[2].fill, Quad2D::Fill::None);
  EXPECT_FLOAT_EQ(quads[2].fillAmount, 1);

  bar->fillAmount = 0;  // an empty bar draws nothing
  EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(DrawTest, PicturesKeepTheirAspectWhenAsked) {
  render::Image pic;
  pic.width = 200;
  pic.height = 100;
  pic.rgba.assign(200 * 100 * 4, 255);
  ui::Image* icon = Box("Icon", nullptr, 0, 0, 100, 100);
  icon->texture = std::make_shared<render::Texture>(pic);
  icon->preserveAspect = true;
  auto quads = Drawn();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, icon->texture);
  // The 200x100 picture is halved to fit the box's width of 100, which makes it 50 high. The 50
  // left over is split evenly, so it starts at y 25.
  EXPECT_FLOAT_EQ(quads[0].w, 100);
  EXPECT_FLOAT_EQ(quads[0].h, 50);
  EXPECT_FLOAT_EQ(quads[0].y, 25);
}

TEST_F(DrawTest, ParentsDrawBeforeChildrenAndLaterSiblingsOnTop) {
  ui::Image* back = Box("Back", nullptr, 0, 0, 100, 100);
  ui::Image* child = Box("Child", &back->gameObject(), 0, 0, 10, 10);
  ui::Image* front = Box("Front", nullptr, 0, 0, 50, 50);
  back->color = {1, 0, 0, 1};
  child->color = {0, 1, 0, 1};
  front->color = {0, 0, 1, 1};
  auto quads = Drawn();
  // The tree is walked depth first: Back, then its child, then the sibling Front.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, back->color);
  EXPECT_EQ(quads[1].color, child->color);
  EXPECT_EQ(quads[2].color, front->color);

  // A second canvas with a higher sorting order draws over the first.
  GameObject* overlay = engine::CreateObject("Overlay");
  overlay->AddComponent<ui::Canvas>()->sortingOrder = 1;
  ui::Image* cover = Box("Cover", overlay, 0, 0, 20, 20);
  cover->color = {1, 1, 1, 0.5f};
  engine::CreateObject("Later")->AddComponent<ui::Canvas>();  // order 0: below the overlay
  Box("LaterBox", world->FindObjectByName("Later"), 0, 0, 5, 5)->color = {0, 0, 0, 1};
  quads = Drawn();
  // The three quads from before plus one on each new canvas. LaterBox comes at index 3 although
  // its canvas was made after the overlay, since sorting order goes before creation order.
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[3].color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(quads[4].color, cover->color);
}

TEST_F(DrawTest, GroupsMultiplyOpacityAndHiddenObjectsDrawNothing) {
  GameObject* panel = Place("Panel", nullptr, 0, 0, 100, 100);
  panel->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Place("Inner", panel, 0, 0, 100, 100);
  inner->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  ui::Image* img = Box("Img", inner, 0, 0, 10, 10);
  img->color = {1, 1, 1, 0.8f};
  auto quads = Drawn();
  ASSERT_EQ(quads.size(), 1u);
  // The image's own 0.8 times 0.5 for each of the two nested groups.
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.2f);

  inner->SetActive(false);
  EXPECT_TRUE(Drawn().empty());
  inner->SetActive(true);
  // Opacity 0 drops the quad altogether instead of drawing it transparent.
  panel->GetComponent<ui::CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
