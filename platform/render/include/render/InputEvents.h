// The window's input as a queue of small events that any module can read.
//
// Pointer positions are window pixels from the top left. The mouse is pointer 0; each
// touch is pointer 1 + its finger index. Keys carry the SDL key code and its name in
// lower case ("space", "escape", "left", "a").
//
// Readers keep a cursor, so every reader sees every event once, whatever the order in
// which the modules' systems run: Read() first pulls the window's pending events (at
// most once per frame), then hands out what came after the cursor.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace render {

enum class InputEventType {
  PointerDown,
  PointerUp,
  PointerMove,
  KeyDown,
  KeyUp,
  Resize,     // the window's new size in `width`, `height`
  FocusLost,
  FocusGained,
  Quit,       // the window was asked to close
};

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  engine::Vec2 position{0, 0};
  int pointerId = 0;
  int button = 1;  // mouse button: 1 left, 2 middle, 3 right (touches: 1)
  int key = 0;     // SDL key code
  std::string keyName;
  bool repeat = false;  // a key held down repeating
  int width = 0, height = 0;
};

class InputQueue {
 public:
  static InputQueue& Get();

  void Push(InputEvent e);
  // The events after `cursor`, oldest first; the cursor moves past them. A reader that
  // fell more than kKept events behind misses the oldest ones.
  std::vector<InputEvent> Read(std::uint64_t& cursor);
  // A cursor that sees only what comes from now on.
  std::uint64_t end() const { return first_ + events_.size(); }
  // Drops every kept event (cursors stay valid).
  void Clear();

  // The window's event pump (set by the render system): Read() runs it first.
  void SetSource(std::function<void()> pump) { source_ = std::move(pump); }

  static constexpr size_t kKept = 1024;

 private:
  std::deque<InputEvent> events_;
  std::uint64_t first_ = 0;  // sequence number of events_.front()
  std::function<void()> source_;
};

// Reads the queue from the moment it was made.
class InputReader {
 public:
  InputReader() : cursor_(InputQueue::Get().end()) {}
  std::vector<InputEvent> Read() { return InputQueue::Get().Read(cursor_); }

 private:
  std::uint64_t cursor_;
};

}  // namespace render
