/*
 * Answers for a desktop: a brief SDL video start probes the display, and the rest are fixed
 * replies.
 */
#include "window_host.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace render::host {

bool HasDisplay() {
  // Without either variable SDL would only find its dummy driver (after noisy probing).
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset.
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // The name is compared before the quit below, which can end the driver.
  bool ok = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

// Call after SDL's video start and before creating the window, which reads these attributes.
void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

// Leaves the caller's size as it is: 1280 x 720 stays 1280 x 720.
void WindowSize(int&, int&) {}

unsigned ExtraWindowFlags() { return 0; }

const char* ContextName() { return "OpenGL 3.3 core"; }

}  // namespace render::host
