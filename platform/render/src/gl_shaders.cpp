#include "gl_shaders.h"

#include <vector>

#include "engine/Log.h"

namespace render::gl {

namespace {
GLuint Compile(const char* label, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    engine::Log::Error(std::string("Shader ") + label + " does not compile: " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint BuildProgram(const char* label, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(label, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(label, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 0 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    engine::Log::Error(std::string("Shader ") + label + " does not link: " + log.data());
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Meshes: one directional light (Lambert) plus ambient, a colour times a picture.
// Mesh texture coordinates have v up; pictures are stored top row first.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUV = aUV;
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
  float len = length(vNormal);
  vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec4 base = uColor * texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
  oColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

// Quads in window pixels. vLocal is the place inside the whole quad (0..1, y down),
// for the radial fill: clockwise from the top, up to vFill.y of a turn.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aFill;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
out vec2 vFill;
void main() {
  vUV = aUV;
  vLocal = aLocal;
  vColor = aColor;
  vFill = aFill;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kQuadFragment = R"(#version 330 core
in vec2 vUV;
in vec2 vLocal;
in vec4 vColor;
in vec2 vFill;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  if (vFill.x > 0.5) {
    vec2 d = vLocal - vec2(0.5);
    float turn = atan(d.x, -d.y) / 6.2831853;
    if (turn < 0.0) turn += 1.0;
    if (turn > vFill.y) discard;
  }
  oColor = vColor * texture(uTexture, vUV);
}
)";

}  // namespace render::gl
