// The GL entry points: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL2) in the browser build. The renderer uses only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace render::gl {

// Empty when the current context can run the renderer, else why not.
std::string ContextShortfall();
// `source` (written for GLSL 3.30 core) in the form the current context compiles.
std::string ForContext(const char* source);

}  // namespace render::gl
