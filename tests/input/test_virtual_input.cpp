#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/course/CourseButtons.h"
#include "input/ButtonShortcut.h"
#include "input/VirtualButton.h"
#include "input/VirtualInput.h"
#include "input/VirtualInputSystem.h"
#include "render/InputEvents.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/UiFixture.h"

using input::VirtualInput;

namespace {

// What the game would see of one button this frame: d(own), h(eld), u(p).
std::string State(const char* name) {
  std::string s;
  if (VirtualInput::GetButtonDown(name)) s += "d";
  if (VirtualInput::GetButton(name)) s += "h";
  if (VirtualInput::GetButtonUp(name)) s += "u";
  return s.empty() ? "-" : s;
}

class VirtualInputTest : public testing_support::UiTest {
 protected:
  // The game's own keys, bound the way the game binds them.
  VirtualInputTest() { course::BindCourseKeys(); }
  // Runs a frame and records the button's state as the frame's components saw it.
  std::string Step(const char* name = "Jump") {
    Frame();
    return State(name);
  }
};

TEST_F(VirtualInputTest, DownAndUpLastExactlyOneFrame) {
  VirtualInput::Press("Jump");
  std::vector<std::string> seen;
  seen.push_back(Step());
  seen.push_back(Step());
  VirtualInput::Press("Jump");  // one source: pressing again changes nothing
  seen.push_back(Step());
  VirtualInput::Release("Jump");
  seen.push_back(Step());
  seen.push_back(Step());
  EXPECT_EQ(seen, (std::vector<std::string>{"dh", "h", "h", "u", "-"}));
  EXPECT_EQ(State("NoSuchButton"), "-");
}

TEST_F(VirtualInputTest, APressLetGoBetweenTwoFramesIsStillSeen) {
  VirtualInput::Press("Jump");
  VirtualInput::Release("Jump");
  std::vector<std::string> seen{Step(), Step(), Step()};
  EXPECT_EQ(seen, (std::vector<std::string>{"dh", "u", "-"}));
}

// The platform binds nothing of its own.
class UnboundKeysTest : public testing_support::UiTest {};

TEST_F(UnboundKeysTest, AFreshWorldHasNoKeyBound) {
  VirtualInput::KeyDown("Space");
  VirtualInput::KeyDown("Left");
  Frame();
  EXPECT_EQ(State("Jump"), "-");
  EXPECT_EQ(State("RotateBack"), "-");
  VirtualInput::BindKey("Space", "Fire");
  VirtualInput::KeyDown("Space");
  Frame();
  EXPECT_EQ(State("Fire"), "dh");
}

TEST_F(VirtualInputTest, KeysFeedTheirButtons) {
  VirtualInput::KeyDown("Space");
  EXPECT_EQ(Step("Jump"), "dh");
  VirtualInput::KeyDown("Space");  // the window's key repeat
  EXPECT_EQ(Step("Jump"), "h");
  VirtualInput::KeyUp("space");
  EXPECT_EQ(Step("Jump"), "u");

  // Two keys on one button: it is held until both are up.
  VirtualInput::KeyDown("Left");
  VirtualInput::KeyDown("a");
  EXPECT_EQ(Step("RotateBack"), "dh");
  VirtualInput::KeyUp("Left");
  EXPECT_EQ(Step("RotateBack"), "h");
  VirtualInput::KeyUp("A");
  EXPECT_EQ(Step("RotateBack"), "u");

  VirtualInput::KeyDown("D");
  EXPECT_EQ(Step("RotateFront"), "dh");
  EXPECT_EQ(State("RotateBack"), "-");
  VirtualInput::KeyUp("D");
  VirtualInput::KeyDown("Right");
  EXPECT_EQ(Step("RotateFront"), "h");  // handed over within a frame: no gap
}

TEST_F(VirtualInputTest, TheWindowsKeysArriveAndLetGoWhenTheFocusIsLost) {
  input::VirtualInputSystem::Get();  // reads the window from now on
  auto push = [](render::InputEventType type, const char* key = "") {
    render::InputEvent e;
    e.type = type;
    e.keyName = key;
    render::InputQueue::Get().Push(e);
  };
  push(render::InputEventType::KeyDown, "space");
  push(render::InputEventType::KeyDown, "right");
  EXPECT_EQ(Step("Jump"), "dh");
  EXPECT_EQ(State("RotateFront"), "dh");
  VirtualInput::Press("Jump");  // a scripted hold outlives the focus
  push(render::InputEventType::FocusLost);
  EXPECT_EQ(Step("RotateFront"), "u");
  EXPECT_EQ(State("Jump"), "h");
}

TEST_F(VirtualInputTest, WidgetsPressWhileTouchedAndReleaseOnLiftOrLeave) {
  ui::Image* img = Box("JumpButton", nullptr, 1000, 500, 200, 200);
  auto* vb = img->gameObject().AddComponent<input::VirtualButton>();
  vb->ButtonName = "Jump";

  sys->PointerDown({1100, 600});
  EXPECT_EQ(Step(), "dh");  // seen in the frame the touch arrives
  EXPECT_TRUE(vb->pressed());
  sys->PointerUp({1100, 600});
  EXPECT_EQ(Step(), "u");

  sys->PointerDown({1100, 600});
  EXPECT_EQ(Step(), "dh");
  sys->PointerMove({100, 100});  // slid off the widget
  EXPECT_EQ(Step(), "u");
  sys->PointerMove({1100, 600});  // coming back does not press again
  sys->PointerUp({1100, 600});
  EXPECT_EQ(Step(), "-");

  // Hidden while held: let go.
  sys->PointerDown({1100, 600});
  EXPECT_EQ(Step(), "dh");
  img->gameObject().SetActive(false);
  EXPECT_EQ(Step(), "u");
}

TEST_F(VirtualInputTest, TwoSourcesHoldingOneButtonReleaseItTogether) {
  ui::Image* img = Box("JumpButton", nullptr, 0, 0, 200, 200);
  img->gameObject().AddComponent<input::VirtualButton>()->ButtonName = "Jump";
  VirtualInput::KeyDown("Space");
  sys->PointerDown({100, 100});
  EXPECT_EQ(Step(), "dh");
  VirtualInput::KeyUp("Space");
  EXPECT_EQ(Step(), "h");  // the finger still holds it
  sys->PointerDown({150, 150}, 2);  // a second finger on the same widget
  sys->PointerUp({100, 100});
  EXPECT_EQ(Step(), "h");
  sys->PointerUp({150, 150}, 2);
  EXPECT_EQ(Step(), "u");
}

TEST_F(VirtualInputTest, AGroupThatCatchesNoTouchesDisablesItsVirtualButtons) {
  engine::GameObject* controls = Place("JumpCanvas", nullptr, 0, 0, 200, 200);
  auto* group = controls->AddComponent<ui::CanvasGroup>();
  ui::Image* img = Box("JumpButton", controls, 0, 0, 200, 200);
  img->gameObject().AddComponent<input::VirtualButton>()->ButtonName = "Jump";
  group->Hide();
  sys->PointerDown({100, 100});
  EXPECT_EQ(Step(), "-");
  sys->PointerUp({100, 100});
  group->Show();
  sys->PointerDown({100, 100});
  EXPECT_EQ(Step(), "dh");
}

// A key on a panel's button taps it as a finger would: only while it is shown and nothing
// lies over it.
TEST_F(VirtualInputTest, AShortcutKeyTapsItsButtonOnlyWhenAFingerCould) {
  ui::Image* img = Box("RetryButton", nullptr, 500, 300, 200, 80);
  int taps = 0;
  auto* button = img->gameObject().AddComponent<ui::Button>();
  button->onClick.AddListener([&] { ++taps; });
  img->gameObject().AddComponent<input::ButtonShortcut>()->ButtonName = "Retry";
  VirtualInput::BindKey("R", "Retry");
  auto press = [&] {
    VirtualInput::KeyDown("R");
    Frame();
    VirtualInput::KeyUp("R");
    Frame();
  };
  press();
  EXPECT_EQ(taps, 1);
  ui::Image* cover = Box("Advertisement", nullptr, 0, 0, 1280, 720);  // drawn over it
  press();
  EXPECT_EQ(taps, 1);
  cover->gameObject().SetActive(false);
  img->gameObject().SetActive(false);  // the panel closed
  press();
  EXPECT_EQ(taps, 1);
  img->gameObject().SetActive(true);
  press();
  EXPECT_EQ(taps, 2);
}

}  // namespace
