/*
 * Checks which widget a touch reaches and which events follow. PointerDown, PointerMove and
 * PointerUp only queue the input; DispatchPointerEvents or the next frame delivers it, while Tap
 * does a whole touch in one call. Results are read from clicks, filled by the buttons' listeners,
 * or from a Recorder's list of event names. Positions are window pixels, which equal canvas units
 * in this fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Pointer.h"
#include "ui/Text.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Writes down every pointer event it receives.
class Recorder : public engine::Component, public ui::PointerHandler {
  ENGINE_COMPONENT(Recorder)
 public:
  // Names in order of arrival, so one comparison covers which events came, how often and in what
  // order.
  std::vector<std::string> events;
  void OnPointerDown(const ui::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const ui::PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(const ui::PointerEventData&) override { events.push_back("click"); }
  void OnPointerEnter(const ui::PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(const ui::PointerEventData&) override { events.push_back("exit"); }
  void OnDrag(const ui::PointerEventData&) override { events.push_back("drag"); }
};

class PointerTest : public testing_support::UiTest {
 protected:
  // A button whose clicks are counted in `clicks[name]`.
  ui::Button* MakeButton(const char* name, GameObject* parent, float x, float y, float w, float h) {
    ui::Image* img = Box(name, parent, x, y, w, h);
    auto* b = img->gameObject().AddComponent<ui::Button>();
    // The listener keeps its own copy of the name, so the caller's text need not live on. It also
    // holds the fixture's this pointer, so it may only run while the test exists.
    b->onClick.AddListener([this, n = std::string(name)] { clicks.push_back(n); });
    return b;
  }
  // One entry for each click, in order; a button clicked twice appears twice.
  std::vector<std::string> clicks;
};

TEST_F(PointerTest, ATapReachesOnlyTheTopmostWidget) {
  MakeButton("Below", nullptr, 100, 100, 200, 200);
  MakeButton("Above", nullptr, 200, 200, 200, 200);  // a later sibling: drawn on top
  sys->Tap({250, 250});                             // where both overlap
  sys->Tap({120, 120});                             // only the lower one
  sys->Tap({700, 600});                             // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below"}));
  EXPECT_EQ(sys->Raycast({700, 600}), nullptr);
}

TEST_F(PointerTest, ALabelOnAButtonPassesTheTapToTheButton) {
  ui::Button* b = MakeButton("Play", nullptr, 100, 100, 200, 80);
  GameObject* label = Place("Label", &b->gameObject(), 0, 0, 200, 80);
  auto* text = label->AddComponent<ui::Text>();
  text->text = "Play";
  // Raycast names the object that was hit, not the one that will handle the touch.
  EXPECT_EQ(sys->Raycast({150, 120}), &b->gameObject());  // texts catch nothing by default
  text->raycastTarget = true;
  EXPECT_EQ(sys->Raycast({150, 120}), label);  // now the label catches the touch...
  sys->Tap({150, 120});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});  // ...and its button gets it
}

TEST_F(PointerTest, AnInvisibleGroupThatCatchesNoTouchesLetsTapsThrough) {
  MakeButton("Below", nullptr, 0, 0, 400, 400);
  GameObject* overlay = Place("Overlay", nullptr, 0, 0, 400, 400);
  auto* group = overlay->AddComponent<ui::CanvasGroup>();
  MakeButton("Covering", overlay, 0, 0, 400, 400);

  group->Hide();  // opacity 0, not interactable, catches nothing
  sys->Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Below"});

  // Invisible but still catching touches: the tap is caught and goes nowhere.
  clicks.clear();
  group->alpha = 0;
  // Whether the group is hit depends on this flag, not on its opacity, so Below gets nothing
  // although nothing visible covers it.
  group->blocksRaycasts = true;
  group->interactable = false;
  sys->Tap({50, 50});
  EXPECT_TRUE(clicks.empty());

  group->Show();
  sys->Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Covering"});
}

TEST_F(PointerTest, ANonInteractableGroupBlocksItsButtonsAndGreysThem) {
  MakeButton("Below", nullptr, 0, 0, 400, 400);
  GameObject* panel = Place("Panel", nullptr, 0, 0, 400, 400);
  auto* group = panel->AddComponent<ui::CanvasGroup>();
  GameObject* inner = Place("Inner", panel, 0, 0, 400, 400);  // the group reaches below its children
  ui::Button* b = MakeButton("Inside", inner, 0, 0, 200, 200);
  GameObject* pad = Place("Pad", inner, 300, 0, 100, 100);  // any handler, not only buttons
  pad->AddComponent<ui::Image>();
  auto* rec = pad->AddComponent<Recorder>();
  group->interactable = false;
  sys->Tap({50, 50});
  sys->Tap({350, 50});
  // Below is empty-handed too: a group that is not interactable still catches the touch and does
  // not pass it on.
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(rec->events.empty());
  EXPECT_FALSE(b->IsInteractable());
  // The tint is worked out while drawing, so a draw has to come before reading it.
  sys->Draw(sys->drawList());
  EXPECT_EQ(b->gameObject().GetComponent<ui::Image>()->tint, b->disabledColor);

  group->interactable = true;
  b->interactable = false;  // the button's own flag: caught, no click
  sys->Tap({50, 50});
  EXPECT_TRUE(clicks.empty());
  b->interactable = true;
  sys->Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Inside"});
}

TEST_F(PointerTest, AClickNeedsDownAndUpOnTheSameButton) {
  MakeButton("A", nullptr, 0, 0, 100, 100);
  MakeButton("B", nullptr, 200, 0, 100, 100);
  // Queues a whole touch and delivers it in one go, so down, move and up are handled in their
  // order within a single dispatch.
  auto press = [&](Vec2 down, Vec2 up) {
    sys->PointerDown(down);
    sys->PointerMove(up);
    sys->PointerUp(up);
    sys->DispatchPointerEvents();
  };
  press({50, 50}, {250, 50});   // down on A, up on B
  press({500, 50}, {50, 50});   // down on nothing, up on A
  EXPECT_TRUE(clicks.empty());
  press({50, 50}, {60, 60});    // moved, but still on A
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(PointerTest, HandlersHearDownDragExitAndUpInOrder) {
  GameObject* pad = Place("Pad", nullptr, 0, 0, 100, 100);
  pad->AddComponent<ui::Image>();
  auto* rec = pad->AddComponent<Recorder>();
  sys->PointerDown({10, 10});
  sys->PointerMove({20, 20});
  sys->DispatchPointerEvents();
  sys->PointerMove({300, 300});  // off the pad, still held
  sys->PointerUp({300, 300});
  sys->DispatchPointerEvents();
  // The pressed pad keeps hearing drag and up after the pointer has left it, but gets no click
  // since the release was elsewhere. Its exit came on leaving and is not repeated at the end.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "drag", "exit", "drag", "up"}));
  rec->events.clear();
  sys->Tap({10, 10});
  // Without movement there is no drag. The exit comes last because a lifted pointer is no longer
  // over anything.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

// Closes (destroys at once) the object it sits on when the pointer goes up.
class CloseOnUp : public engine::Component, public ui::PointerHandler {
  ENGINE_COMPONENT(CloseOnUp)
 public:
  // The component goes away together with its object, so nothing may use its members after this
  // call.
  void OnPointerUp(const ui::PointerEventData&) override { engine::DestroyImmediate(&gameObject()); }
};

TEST_F(PointerTest, AHandlerMayDestroyItsWidgetDuringTheEvent) {
  GameObject* popup = Place("Popup", nullptr, 0, 0, 100, 100);
  popup->AddComponent<ui::Image>();
  popup->AddComponent<CloseOnUp>();
  popup->AddComponent<Recorder>();  // after the closer: its object is gone before its turn
  // The tap still has a click and an exit to deal with after the up, when the popup is already
  // gone. The Recorder's pointer is not kept, as it would dangle by then.
  sys->Tap({50, 50});
  EXPECT_EQ(world->FindObjectByName("Popup"), nullptr);
  sys->Tap({50, 50});  // nothing left to hit
  EXPECT_EQ(sys->Raycast({50, 50}), nullptr);
}

TEST_F(PointerTest, QueuedEventsArriveAtTheStartOfTheNextFrame) {
  MakeButton("A", nullptr, 0, 0, 100, 100);
  sys->PointerDown({50, 50});
  sys->PointerUp({50, 50});
  // Both events are waiting in the queue; no handler has run yet.
  EXPECT_TRUE(clicks.empty());
  Frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(PointerTest, HiddenWidgetsCatchNothing) {
  MakeButton("Below", nullptr, 0, 0, 100, 100);
  ui::Button* top = MakeButton("Top", nullptr, 0, 0, 100, 100);
  top->gameObject().SetActive(false);
  sys->Tap({50, 50});
  // Hiding the canvas hides Below with it, so the second tap adds no click to the first.
  canvasObject->SetActive(false);
  sys->Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Below"});
}

TEST_F(PointerTest, APressedButtonIsTintedWhileThePointerIsOnIt) {
  ui::Button* b = MakeButton("A", nullptr, 0, 0, 100, 100);
  ui::Image* img = b->gameObject().GetComponent<ui::Image>();
  // Draws first, because the button passes its colour to the image's tint only then.
  auto tintNow = [&] {
    sys->Draw(sys->drawList());
    return img->tint;
  };
  sys->PointerDown({50, 50});
  sys->DispatchPointerEvents();
  EXPECT_EQ(tintNow(), b->pressedColor);
  sys->PointerMove({500, 500});
  sys->DispatchPointerEvents();
  // The pointer is still held, but off the button, so the pressed colour is gone before the
  // release.
  EXPECT_EQ(tintNow(), b->normalColor);
  sys->PointerUp({500, 500});
  sys->DispatchPointerEvents();
  EXPECT_EQ(tintNow(), b->normalColor);
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
  GameObject* left = Place("Left", nullptr, 0, 0, 100, 100);
  left->AddComponent<ui::Image>();
  auto* l = left->AddComponent<Recorder>();
  GameObject* right = Place("Right", nullptr, 200, 0, 100, 100);
  right->AddComponent<ui::Image>();
  auto* r = right->AddComponent<Recorder>();
  // The last argument tells the pointers apart; each has its own pressed widget and its own
  // position.
  sys->PointerDown({50, 50}, 1);
  sys->PointerDown({250, 50}, 2);
  sys->PointerUp({50, 50}, 1);
  sys->DispatchPointerEvents();
  EXPECT_EQ(l->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
  // Finger 2 is still down, so its pad has heard neither up nor exit.
  EXPECT_EQ(r->events, (std::vector<std::string>{"enter", "down"}));
  EXPECT_TRUE(sys->IsPointerDown(2));
  EXPECT_FALSE(sys->IsPointerDown(1));
}

}  // namespace
