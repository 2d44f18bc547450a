#include "gl_api.h"

#include <cstring>

namespace render::gl {

namespace {
constexpr const char* kDesktopVersion = "#version 330 core\n";
}

#ifdef __EMSCRIPTEN__
// A WebGL2 context is always GLES 3.0; the shaders get the ES version line and the
// precision every stage must share (a uniform seen by both stages must agree).
std::string ContextShortfall() { return {}; }

std::string ForContext(const char* source) {
  const size_t n = std::strlen(kDesktopVersion);
  if (std::strncmp(source, kDesktopVersion, n) != 0) return source;
  return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n") +
         (source + n);
}
#else
std::string ContextShortfall() {
  if (epoxy_gl_version() >= 33) return {};
  return "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version());
}

std::string ForContext(const char* source) { return source; }
#endif

}  // namespace render::gl
