// Where the small cross-promotion views stand: beside the scene's widgets, never over them,
// hidden when the scene has no room; the native view's close button keeps it away for the
// rest of the visit.
#include <gtest/gtest.h>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/TolvarAdsNative.h"
#include "crosspromo/ViewPlacement.h"
#include "engine/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FreeSpace.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace {

using namespace crosspromo_test;
using engine::GameObject;
using TolvarInteractive::TolvarAds::TolvarAdsNative;
using TolvarInteractive::TolvarAds::ViewPlacement;

// Checks placement end to end: a real native view is shown on a 1280x720 screen among scene
// buttons laid out in pixels, and its resulting rectangles and pointer targets are read back.
// SetUp serves two projects, starts the ads and only then builds the scene canvas. Each test adds
// its buttons first and calls ShowNative() afterwards, so the view meets a scene that is already
// occupied.
class ViewPlacementTest : public CrossPromoTest {
 protected:
  void SetUp() override {
    ui::UiSystem::Get().SetScreenSize({1280, 720});
    auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
    vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = false;
    vt.enableNativeAd = true;
    Catalogue({5, 6}, {{5, AdTypes::ICON, "5/icon.png", "Five"}, {5, AdTypes::INTERSTITIAL, "5/still.png"},
                       {6, AdTypes::ICON, "6/icon.png", "Six"}, {6, AdTypes::INTERSTITIAL, "6/still.png"}});
    for (const char* link : {"5/icon.png", "5/still.png", "6/icon.png", "6/still.png"}) Serve(link, Png());
    ASSERT_TRUE(Start());
    Settle();
    scene = engine::CreateObject("Canvas");
    scene->AddComponent<ui::RectTransform>();
    scene->AddComponent<ui::Canvas>();
  }
  // A button of the scene at (x, y), (w, h) in pixels.
  GameObject* Button(const char* name, float x, float y, float w, float h) {
    GameObject* o = engine::CreateObject(name, scene);
    auto* r = o->AddComponent<ui::RectTransform>();
    // With anchors and pivot all at zero, anchoredPosition is the button's own corner measured
    // from the canvas corner, and sizeDelta is its full size. Other anchors would make the numbers
    // in the tests mean something else.
    r->SetAnchors({0, 0}, {0, 0});
    r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    r->sizeDelta = {w, h};
    o->AddComponent<ui::Image>();
    o->AddComponent<ui::Button>();
    return o;
  }
  static ui::Rect ScreenRect(GameObject* o) { return o->GetComponent<ui::RectTransform>()->screenRect(); }
  // Null means the show was refused. A view that was created but hidden is still returned, because
  // the search includes inactive objects, so callers must check activeSelf() themselves. The frame
  // and the layout pass come before the search so that the rectangles the tests read are up to
  // date.
  TolvarAdsNative* ShowNative() {
    if (!ads->ShowNativeAd()) return nullptr;
    Frame();
    ui::UiSystem::Get().Layout();
    return world->FindObjectOfType<TolvarAdsNative>(true);
  }

  GameObject* scene = nullptr;
};

TEST_F(ViewPlacementTest, TheNativeViewStandsBesideTheScenesButtonsAndLeavesThemReachable) {
  // PLAY where the card would stand by its template.
  GameObject* play = Button("Play", 500, 300, 280, 100);
  TolvarAdsNative* view = ShowNative();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->gameObject().activeSelf());
  const ui::Rect card = view->Panel->screenRect();
  EXPECT_FALSE(ui::Overlaps(card, ScreenRect(play)));
  // Play's centre is (640, 350), so a view left near the middle of the screen would take this
  // pointer hit.
  EXPECT_EQ(ui::UiSystem::Get().PointerTarget(ScreenRect(play).center()), play);
  EXPECT_EQ(ui::UiSystem::Get().PointerTarget(view->Components.DownloadBtn->gameObject().GetComponent<ui::RectTransform>()->screenRect().center()),
            &view->Components.DownloadBtn->gameObject());
}

TEST_F(ViewPlacementTest, WithNoRoomLeftTheViewIsNotShown) {
  // The tiles repeat every 160 by 180 pixels, so 8 columns and 4 rows span 1280 by 720 and leave
  // only 10-pixel gaps.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 8; ++column) Button("Tile", column * 160.f, row * 180.f, 150, 170);
  TolvarAdsNative* view = ShowNative();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->gameObject().activeSelf());
}

TEST_F(ViewPlacementTest, ShrunkIntoASmallGapItKeepsA44PixelCloseButtonThatHidesItForTheVisit) {
  // Only a band 300 pixels high is free: the card (440 high) shrinks into it.
  Button("Top", 0, 0, 1280, 200);
  Button("Bottom", 0, 520, 1280, 200);
  TolvarAdsNative* view = ShowNative();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->gameObject().activeSelf());
  EXPECT_LT(view->Panel->screenRect().h, 300);
  GameObject* close = view->Panel->gameObject().Find(ViewPlacement::kCloseName);
  ASSERT_NE(close, nullptr);
  const ui::Rect closeRect = ScreenRect(close);
  // The 0.01 absorbs float rounding in the scaled rectangle.
  EXPECT_GE(closeRect.w, 44 - 0.01f);
  EXPECT_GE(closeRect.h, 44 - 0.01f);

  ASSERT_TRUE(ui::UiSystem::Get().TapButton(close));
  EXPECT_FALSE(view->gameObject().activeSelf());
  // Shown again in the same visit: it stays away.
  Settle();
  // The show itself still succeeds; the dismissal appears only as an inactive view.
  view = ShowNative();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_TRUE(ViewPlacement::IsDismissed(AdTypes::NATIVE));

  // An empty scene is enough, since loading it is what ends the visit.
  WriteScene("Next", R"({"objects":[]})");
  world->LoadScene("Next");
  Frame();
  EXPECT_FALSE(ViewPlacement::IsDismissed(AdTypes::NATIVE)) << "a new visit";
}

}  // namespace
