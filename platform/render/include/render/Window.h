// The game's window with its OpenGL context, and its event pump. The SDL2 backend lives
// in sdl_window.cpp; another platform is another file implementing Window::Create.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/InputEvents.h"

namespace render {

struct WindowDef {
  std::string title;  // empty: the application's window title
  int width = 1280;
  int height = 720;
  bool portrait = false;  // 720x1280 (width and height swapped when wider than tall)
  bool resizable = true;
  bool hidden = false;    // tests and benchmarks draw without showing it
  bool vsync = true;
};

class Window {
 public:
  virtual ~Window() = default;

  // A window with an OpenGL 3.3 core context made current; nothing (logged) when there
  // is no display or no such context.
  static std::unique_ptr<Window> Create(const WindowDef& def = {});
  // Whether a display can be reached at all (without opening anything visible).
  static bool DisplayAvailable();

  // Turns the pending window events into input events (appended to `out`).
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual void SwapBuffers() = 0;
  // Window size (the pointer events' space) and drawable size (pixels of the surface).
  virtual engine::Vec2 size() const = 0;
  virtual engine::Vec2 drawableSize() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetVsync(bool on) = 0;
};

}  // namespace render
