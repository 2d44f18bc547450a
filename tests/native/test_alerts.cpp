// Alerts drawn by the kit: modal over the game, queued, pressed by tap, by Press or by
// the back key, laid out inside the screen in both orientations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "input/VirtualInput.h"
#include "native/Alerts.h"
#include "native/BackKey.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using engine::GameObject;
using engine::Vec2;
using native::AlertButton;
using native::Alerts;

namespace {

// Sets up a game screen whose button counts its taps, so a test can tell whether a tap got past an
// alert.
class AlertsTest : public testing_support::WorldTest {
 protected:
  AlertsTest() {
    // A game screen: one big button filling the middle of a canvas of its own.
    GameObject* canvas = engine::CreateObject("GameCanvas");
    canvas->AddComponent<ui::RectTransform>()->StretchOverParent();
    canvas->AddComponent<ui::Canvas>()->sortingOrder = 10;
    GameObject* b = engine::CreateObject("GameButton", canvas);
    auto* r = b->AddComponent<ui::RectTransform>();
    // With no extra size, the anchors alone set the area: on a 1280 by 720 screen the button spans
    // x 64 to 1216 and y 36 to 684. Taps near the corners of the alert test therefore still land
    // on it.
    r->SetAnchors({0.05f, 0.05f}, {0.95f, 0.95f});
    r->sizeDelta = {0, 0};
    b->AddComponent<ui::Image>();
    b->AddComponent<ui::Button>()->onClick.AddListener([this] { ++gameTaps; });
    Frame();
  }

  // An empty path gives the overlay's root, another path a child of it. The result is null when no
  // overlay is found.
  GameObject* Overlay(const char* path) {
    GameObject* root = world->FindObjectByName("NativeAlerts");
    return root && *path ? root->Find(path) : root;
  }
  // Uses the rectangle as laid out on screen, so a tap lands where the object is drawn.
  Vec2 CentreOf(GameObject* o) { return o->GetComponent<ui::RectTransform>()->screenRect().center(); }
  void TapOn(GameObject* o) { ui::UiSystem::Get().Tap(CentreOf(o)); }

  int gameTaps = 0;
};

TEST_F(AlertsTest, AnAlertTakesEveryTapUntilOneOfItsButtonsClosesIt) {
  GameObject* gameButton = world->FindObjectByName("GameButton");
  ui::UiSystem::Get().Tap(CentreOf(gameButton));
  // Proves that the button takes taps while no alert is up; without this, the unchanged counts
  // below would prove nothing.
  ASSERT_EQ(gameTaps, 1);

  bool purchased = false;
  Alerts::Show({"Confirm your purchase", "Do you want to buy it?", "Purchase", [&] { purchased = true; }, "Cancel"});
  Frame();
  GameObject* root = Overlay("");
  ASSERT_NE(root, nullptr);
  // The overlay belongs to the persistent scene, so it does not go away with the scene that was
  // active when the alert was shown.
  EXPECT_EQ(root->scene(), &world->persistentScene());

  // Taps on the game under the dimmer, beside the panel and on the panel itself, go nowhere.
  for (Vec2 p : {Vec2{100, 100}, Vec2{1180, 620}, CentreOf(Overlay("Panel/Title"))}) {
    ui::UiSystem::Get().Tap(p);
    EXPECT_EQ(gameTaps, 1) << p.x << "," << p.y;
  }
  // A tap beside the panel does not dismiss the alert either.
  EXPECT_NE(Alerts::Current(), nullptr);

  TapOn(Overlay("Panel/AlertCancelButton"));
  EXPECT_EQ(Alerts::Current(), nullptr);
  EXPECT_FALSE(purchased);
  // Closing hides the overlay but keeps the object, which is why the root can still be read here.
  EXPECT_FALSE(root->activeSelf());
  Frame();
  ui::UiSystem::Get().Tap(CentreOf(gameButton));
  EXPECT_EQ(gameTaps, 2);

  // The same through the drawn action button, this time in a later scene.
  WriteScene("Next", R"({ "objects": [ { "name": "Thing" } ] })");
  world->LoadScene("Next");
  Frame();
  // purchased is still false after the cancelled alert, so the later check can be met by this
  // action alone.
  Alerts::Show({"Confirm your purchase", "Do you want to buy it?", "Purchase", [&] { purchased = true; }, "Cancel"});
  Frame();
  TapOn(Overlay("Panel/AlertActionButton"));
  EXPECT_TRUE(purchased);
  EXPECT_EQ(Alerts::Current(), nullptr);
}

// First is up while Second and Cancelled wait. Pressing First's action closes it and brings up
// Second before the action runs, so the action sees Second and its own alert, Third, joins the
// queue behind Cancelled.
TEST_F(AlertsTest, QueuedAlertsComeInOrderAndAnActionRunsAfterItsAlertClosed) {
  std::vector<std::string> seen;
  Alerts::Show({"First", "One", "Go", [&] {
                  seen.push_back(std::string("action, now up: ") + (Alerts::Current() ? Alerts::Current()->title : "none"));
                  Alerts::Show({"Third", "Shown by the action", "", nullptr, "Ok"});
                }, "Cancel"});
  Alerts::Show({"Second", "Two", "", nullptr, "Ok"});
  // The second argument of Show is called when the alert is cancelled.
  Alerts::Show({"Cancelled", "Three", "", nullptr, "Ok"}, [&] { seen.push_back("cancelled"); });
  EXPECT_EQ(Alerts::Current()->title, "First");
  EXPECT_EQ(Alerts::Waiting(), 2u);

  EXPECT_TRUE(Alerts::Press(AlertButton::Action));
  // The whole list is compared, so the action ran once and no cancel callback ran with it.
  ASSERT_EQ(seen, std::vector<std::string>{"action, now up: Second"});
  EXPECT_EQ(Alerts::Current()->title, "Second");
  EXPECT_FALSE(Alerts::Press(AlertButton::Action));  // no action button: nothing happens
  EXPECT_EQ(Alerts::Current()->title, "Second");
  // The queue moved on at once, but the drawn overlay is read after a frame so that it has taken
  // over the new alert's texts.
  Frame();
  // The drawn overlay shows the alert that is up, with a single button.
  EXPECT_EQ(Overlay("Panel/Title")->GetComponent<ui::Text>()->text, "Second");
  EXPECT_FALSE(Overlay("Panel/AlertActionButton")->activeSelf());
  TapOn(Overlay("Panel/AlertCancelButton"));
  EXPECT_EQ(Alerts::Current()->title, "Cancelled");
  EXPECT_TRUE(Alerts::Press(AlertButton::Cancel));
  EXPECT_EQ(seen.back(), "cancelled");
  EXPECT_EQ(Alerts::Current()->title, "Third");
  EXPECT_TRUE(Alerts::Press(AlertButton::Cancel));
  EXPECT_EQ(Alerts::Current(), nullptr);
  // With no alert up, a press reports false and does nothing.
  EXPECT_FALSE(Alerts::Press(AlertButton::Cancel));
}

TEST_F(AlertsTest, TheBackKeyIsBoundFromTheStartAndClosesAnAlertWithoutReachingTheGame) {
  // Nothing asked about the back key before the press: it must still be seen.
  input::VirtualInput::KeyDown("Escape");
  Frame();
  EXPECT_TRUE(native::BackKey::WentDown());
  EXPECT_TRUE(native::BackKey::IsHeld());
  input::VirtualInput::KeyUp("Escape");
  Frame();
  EXPECT_FALSE(native::BackKey::IsHeld());

  bool cancelled = false;
  Alerts::Show({"Share Successfull", "Thank you for sharing our game.", "", nullptr, "Ok"}, [&] { cancelled = true; });
  Frame();
  // The alert alone does not make the key count as held; the earlier press was released before it.
  EXPECT_FALSE(native::BackKey::IsHeld());
  input::VirtualInput::KeyDown("Escape");
  Frame();
  // The back key acts as the cancel button and runs the cancel callback.
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Alerts::Current(), nullptr);
  // The hold that closed the alert is not the game's, however long it lasts.
  Frames(5);
  EXPECT_FALSE(native::BackKey::IsHeld());
  input::VirtualInput::KeyUp("Escape");
  Frame();
  // After the release, a new press with no alert up belongs to the game again.
  input::VirtualInput::KeyDown("Escape");
  Frame();
  EXPECT_TRUE(native::BackKey::IsHeld());
}

struct ScreenCase {
  const char* name;
  Vec2 screen;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class AlertLayoutTest : public testing_support::WorldTest, public ::testing::WithParamInterface<ScreenCase> {};

// Allows half a unit on each side, so small rounding in the layout does not fail the test.
bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
         inner.yMax() <= outer.yMax() + e;
}
// Strict comparisons mean that touching is not overlapping: a box ending at x = 100 and another
// starting there pass.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Both texts are long and both buttons are present, so the layout is tested with all its parts in
// use. Boxes are checked against the panel and against their neighbours, then the laid-out text
// against its own box.
TEST_P(AlertLayoutTest, EverythingStaysInsideThePanelAndTheTextsFitTheirBoxes) {
  ui::UiSystem::Get().SetScreenSize(GetParam().screen);
  const std::string longMessage =
      "Do you want to buy the box of one hundred bullets for 250 coins? It helps on the hardest levels, where the "
      "trampolines are far apart and every landing counts. This message is long on purpose, to see it wrap and fit.";
  Alerts::Show({"Confirm your purchase of a rather long item name", longMessage, "Purchase", [] {}, "Cancel"});
  Frame();
  GameObject* root = world->FindObjectByName("NativeAlerts");
  ASSERT_NE(root, nullptr);
  auto rectOf = [&](const char* path) { return root->Find(path)->GetComponent<ui::RectTransform>()->screenRect(); };
  const ui::Rect screen{0, 0, GetParam().screen.x, GetParam().screen.y};
  const ui::Rect panel = rectOf("Panel");
  // Each lying inside the other means equal within the tolerance, so the dimmer covers the whole
  // screen without reaching past it.
  EXPECT_TRUE(Inside(rectOf("Dimmer"), screen) && Inside(screen, rectOf("Dimmer")));
  EXPECT_TRUE(Inside(panel, screen));
  for (const char* part : {"Panel/Title", "Panel/Message", "Panel/AlertActionButton", "Panel/AlertCancelButton"})
    EXPECT_TRUE(Inside(rectOf(part), panel)) << part;
  EXPECT_FALSE(Overlap(rectOf("Panel/AlertActionButton"), rectOf("Panel/AlertCancelButton")));
  EXPECT_FALSE(Overlap(rectOf("Panel/Message"), rectOf("Panel/AlertActionButton")));
  EXPECT_FALSE(Overlap(rectOf("Panel/Title"), rectOf("Panel/Message")));
  for (const char* part : {"Panel/Title", "Panel/Message", "Panel/AlertActionButton/Label", "Panel/AlertCancelButton/Label"}) {
    const ui::Text* t = root->Find(part)->GetComponent<ui::Text>();
    const ui::Rect box = rectOf(part);
    // An empty layout would pass the size checks below, so text with no lines is ruled out first.
    EXPECT_FALSE(t->layout().lines.empty()) << part;
    EXPECT_LE(t->layout().height, box.h + 1) << part;
    EXPECT_LE(t->layout().width, box.w + 1) << part;
  }
  // At least three lines are expected at each screen size, so the size checks above were made on
  // text that really breaks.
  EXPECT_GT(root->Find("Panel/Message")->GetComponent<ui::Text>()->layout().lines.size(), 2u);  // wrapped
}

// Two landscape and two portrait screens, from 16:9 to narrower shapes such as 1080 by 2400. The
// case name becomes part of the test name, so it is made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, AlertLayoutTest,
                         ::testing::Values(ScreenCase{"Landscape1280x720", {1280, 720}},
                                           ScreenCase{"Portrait720x1280", {720, 1280}},
                                           ScreenCase{"Landscape2340x1080", {2340, 1080}},
                                           ScreenCase{"Portrait1080x2400", {1080, 2400}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
