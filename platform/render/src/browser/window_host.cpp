// The browser page: a WebGL2 context on the page's canvas, which fills the screen in
// either orientation (the page's style); the window takes the canvas's size.
#include "../window_host.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace render::host {

bool HasDisplay() { return true; }

void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

void WindowSize(int& w, int& h) {
  double cw = 0, ch = 0;
  if (emscripten_get_element_css_size("#canvas", &cw, &ch) == EMSCRIPTEN_RESULT_SUCCESS && cw >= 1 && ch >= 1) {
    w = std::max(1, int(cw));
    h = std::max(1, int(ch));
  }
}

// The canvas follows the page (a phone turned, a window resized), and the window the canvas.
unsigned ExtraWindowFlags() { return SDL_WINDOW_RESIZABLE; }

const char* ContextName() { return "WebGL2 (OpenGL ES 3.0)"; }

}  // namespace render::host
