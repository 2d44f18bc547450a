// SDL2 backend of the window: an OpenGL 3.3 core context and SDL's event queue.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/Application.h"
#include "engine/Log.h"
#include "render/Window.h"
#include "window_host.h"

namespace render {

namespace {

// SDL gives an empty string for a key without a name, and it passes through as empty. The unsigned
// char parameter matters because tolower is undefined for negative values, which the bytes of a
// non-ASCII UTF-8 name can be. "Left Shift" becomes "left shift".
std::string LowerKeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

class SdlWindow final : public Window {
 public:
  // Takes over both handles; the destructor releases them.
  SdlWindow(SDL_Window* w, SDL_GLContext ctx) : window_(w), context_(ctx) {}
  // SDL's video stays initialised for the rest of the process: closing the display
  // would unload the GL driver with its allocations unreleased, and the next window
  // (the next world's) would pay for opening it again.
  ~SdlWindow() override {
    // The context goes first, while the window it was made for still exists.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
  }

  // Appends to out without clearing it, and drains the queue, so one call may add many events or
  // none.
  void PollEvents(std::vector<InputEvent>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
  }

  void SwapBuffers() override { SDL_GL_SwapWindow(window_); }

  // Window units, the same that mouse events use. On high-DPI displays drawableSize can be larger,
  // as it counts real pixels.
  engine::Vec2 size() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
  }
  engine::Vec2 drawableSize() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
  }
  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  // The swap interval belongs to the current GL context, so this window's context has to be
  // current on the calling thread.
  void SetVsync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }

 private:
  // Adds at most one event: a case that breaks reaches the push at the end, one that returns drops
  // the event.
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events report it
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
        ev.position = {float(e.button.x), float(e.button.y)};
        ev.button = e.button.button;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        ev.type = InputEventType::PointerMove;
        ev.position = {float(e.motion.x), float(e.motion.y)};
        // Motion carries a mask of held buttons, not a single one: 1 while the left is down,
        // matching SDL's number for it, otherwise 0.
        ev.button = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                  : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                           : InputEventType::PointerMove;
        engine::Vec2 s = size();
        // SDL reports fingers as a 0..1 share of the window; scaling by size() puts them in mouse
        // units. 0.5 across an 800 wide window is 400.
        ev.position = {e.tfinger.x * s.x, e.tfinger.y * s.y};
        // Fingers count from 1; mouse events leave pointerId at its default.
        ev.pointerId = 1 + FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERUP);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        ev.key = e.key.keysym.sym;
        ev.keyName = LowerKeyName(e.key.keysym.sym);
        ev.repeat = e.key.repeat != 0;
        break;
      case SDL_WINDOWEVENT:
        // SDL sends this for every change of size, whether by the user or by a call, so
        // SDL_WINDOWEVENT_RESIZED would only repeat it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          ev.type = InputEventType::Resize;
          ev.width = e.window.data1;
          ev.height = e.window.data2;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ev.type = InputEventType::FocusLost;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          ev.type = InputEventType::FocusGained;
        } else {
          return;
        }
        break;
      case SDL_QUIT:
        ev.type = InputEventType::Quit;
        break;
      default:
        return;
    }
    out.push_back(std::move(ev));
  }

  // Small, stable pointer numbers for fingers: the lowest free slot while it is down.
  int FingerIndex(SDL_FingerID id, bool lifting) {
    auto it = std::find(fingers_.begin(), fingers_.end(), id);
    int index;
    if (it != fingers_.end()) {
      index = int(it - fingers_.begin());
    } else {
      auto free = std::find(fingers_.begin(), fingers_.end(), kNoFinger);
      // Inserting may move the storage, so the iterator it returns replaces the old one.
      if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), kNoFinger);
      *free = id;
      index = int(free - fingers_.begin());
    }
    // The slot is emptied, not erased, so other fingers keep their index. With A in 0 and B in 1,
    // lifting A lets the next finger take 0 while B stays 1.
    if (lifting) fingers_[size_t(index)] = kNoFinger;
    return index;
  }

  static constexpr SDL_FingerID kNoFinger = -1;
  SDL_Window* window_;
  SDL_GLContext context_;
  std::vector<SDL_FingerID> fingers_;
};

}  // namespace

bool Window::DisplayAvailable() { return host::HasDisplay(); }

// Returns null with a warning logged on failure, after undoing the steps already taken.
std::unique_ptr<Window> Window::Create(const WindowDef& def) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::Log::Warning(std::string("No display for a window: ") + SDL_GetError());
    return nullptr;
  }
  host::RequestContext();
  // Attributes only affect windows and contexts created after them, so they are set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Frames are drawn into the renderer's own target (with its depth) and copied here as
  // colour only: a depth buffer for the window would be megabytes never read.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  int w = std::max(def.width, 1), h = std::max(def.height, 1);
  // A portrait request of 1280 by 720 opens as 720 by 1280; one already tall is left alone.
  if (def.portrait && w > h) std::swap(w, h);
  host::WindowSize(w, h);
  const std::string title = def.title.empty() ? engine::Application::windowTitle() : def.title;
  Uint32 flags = SDL_WINDOW_OPENGL | (def.resizable ? SDL_WINDOW_RESIZABLE : 0) | (def.hidden ? SDL_WINDOW_HIDDEN : 0) |
                host::ExtraWindowFlags();
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    engine::Log::Warning(std::string("Cannot open a window: ") + SDL_GetError());
    // SDL counts subsystem inits, so this gives back only the one made above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    // The error is read before the cleanup, whose own SDL calls could replace it.
    engine::Log::Warning(std::string("No ") + host::ContextName() + " context: " + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, ctx);
  SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
  return std::make_unique<SdlWindow>(window, ctx);
}

}  // namespace render
