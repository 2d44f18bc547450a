// The window turns SDL's finger events into pointers of their own: each finger keeps one
// pointer number from down to up, numbers stay apart from the mouse's 0, and a lifted
// finger's number is free for the next finger. Real SDL events in a real (hidden) window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "render/Window.h"

namespace {

struct Finger {
  Uint32 type;
  SDL_FingerID id;
  float x, y;  // 0..1 of the window
};

class WindowFingersTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!render::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    render::WindowDef def;
    def.hidden = true;
    window = render::Window::Create(def);
    if (!window) GTEST_SKIP() << "no OpenGL window";
    std::vector<render::InputEvent> drained;
    window->PollEvents(drained);  // the window's own opening events
  }

  std::vector<render::InputEvent> Feed(const std::vector<Finger>& fingers) {
    for (const Finger& f : fingers) {
      SDL_Event e{};
      e.type = f.type;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = f.id;
      e.tfinger.x = f.x;
      e.tfinger.y = f.y;
      e.tfinger.pressure = 1;
      SDL_PushEvent(&e);
    }
    std::vector<render::InputEvent> all, pointers;
    window->PollEvents(all);
    for (const auto& e : all)
      if (e.type == render::InputEventType::PointerDown || e.type == render::InputEventType::PointerUp ||
          e.type == render::InputEventType::PointerMove)
        pointers.push_back(e);
    return pointers;
  }

  std::unique_ptr<render::Window> window;
};

TEST_F(WindowFingersTest, EachFingerIsItsOwnPointerFromDownToUp) {
  using T = render::InputEventType;
  const engine::Vec2 size = window->size();
  // Two thumbs down (large, unrelated SDL ids), the first lifted, a third finger down.
  const auto events = Feed({{SDL_FINGERDOWN, 7001, 0.9f, 0.8f},
                            {SDL_FINGERDOWN, 42, 0.1f, 0.8f},
                            {SDL_FINGERMOTION, 7001, 0.85f, 0.8f},
                            {SDL_FINGERUP, 7001, 0.85f, 0.8f},
                            {SDL_FINGERDOWN, 99, 0.5f, 0.5f},
                            {SDL_FINGERUP, 42, 0.1f, 0.8f},
                            {SDL_FINGERUP, 99, 0.5f, 0.5f}});
  struct Seen {
    T type;
    int pointer;
  };
  const std::vector<Seen> expected = {{T::PointerDown, 1}, {T::PointerDown, 2}, {T::PointerMove, 1},
                                      {T::PointerUp, 1},   {T::PointerDown, 1}, {T::PointerUp, 2},
                                      {T::PointerUp, 1}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].type, expected[i].type) << "event " << i;
    EXPECT_EQ(events[i].pointerId, expected[i].pointer) << "event " << i;
    EXPECT_EQ(events[i].button, 1) << "event " << i;
  }
  // Positions in window pixels, as the mouse's.
  EXPECT_FLOAT_EQ(events[0].position.x, 0.9f * size.x);
  EXPECT_FLOAT_EQ(events[1].position.y, 0.8f * size.y);
}

}  // namespace
