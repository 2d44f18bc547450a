// What the window asks of its host: a desktop's X11/Wayland display and a GL 3.3 core
// context, or a browser page's canvas and a WebGL2 context.
#pragma once

namespace render::host {

// False when the host cannot show a window (no display), so the game runs headless.
bool HasDisplay();
// Sets SDL's GL attributes for the context this host gives.
void RequestContext();
// The window's size: `w` x `h` on a desktop, the page's canvas in a browser.
void WindowSize(int& w, int& h);
// Window flags the host adds (SDL_WindowFlags).
unsigned ExtraWindowFlags();
// The context's name for messages.
const char* ContextName();

}  // namespace render::host
