#include "gl_shaders.h"

#include <vector>

#include "engine/Log.h"

namespace render::gl {

namespace {
GLuint Compile(const char* label, GLenum type, const char* written) {
  const std::string text = ForContext(written);
  const char* source = text.c_str();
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

// Meshes: one directional light (Lambert) plus ambient, a colour times a picture. The
// sunlight is dimmed where the shadow map says the sun is hidden (SUN_SHADOW), blob
// shadows darken what lies under them (BLOBS), and haze fades with distance (HAZE).
// Mesh texture coordinates have v up; pictures are stored top row first.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUV;
#if defined(HAZE) || defined(BLOBS)
out vec3 vWorld;
#endif
#ifdef SUN_SHADOW
uniform mat4 uShadowMatrix;     // world to the map: x and y in texels, depth 0..1
uniform float uShadowBias;      // one texel of depth
uniform vec3 uLightDirection;
out vec3 vShadow;               // the texel, and the depth to compare less the bias
#endif
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUV = aUV;
  vec4 world = uModel * vec4(aPosition, 1.0);
#if defined(HAZE) || defined(BLOBS)
  vWorld = world.xyz;
#endif
#ifdef SUN_SHADOW
  // The map's box is orthographic, so its coordinates are affine and can be found here
  // rather than for every pixel; so can the bias (surfaces are flat faced).
  float len = length(vNormal);
  vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
  vec4 s = uShadowMatrix * world;
  vShadow = vec3(s.xy, s.z - uShadowBias * (0.8 + 2.5 * slope));
#endif
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;

#ifdef SUN_SHADOW
in vec3 vShadow;
uniform sampler2D uShadowMap;   // the casters' depth
uniform float uShadowStrength;
uniform float uShadowSize;      // texels a side
float Sunlit() {
  if (vShadow.x <= 0.0 || vShadow.y <= 0.0 || vShadow.x >= uShadowSize || vShadow.y >= uShadowSize ||
      vShadow.z >= 1.0)
    return 1.0;
  // A plain fetch: no filter and no level of detail to work out.
  float caster = texelFetch(uShadowMap, ivec2(vShadow.xy), 0).r;
  return 1.0 - uShadowStrength * (1.0 - step(vShadow.z, caster));
}
#endif
#if defined(HAZE) || defined(BLOBS)
in vec3 vWorld;
#endif
#ifdef BLOBS
uniform int uBlobCount;
uniform vec4 uBlobs[8];         // per blob: centre and radius, then strength, floor, depth
#endif
#ifdef HAZE
uniform vec3 uEye;
uniform vec4 uHaze;             // colour, density
uniform vec2 uHazeRange;        // start, end
#endif

void main() {
  float len = length(vNormal);
  vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
#ifdef SUN_SHADOW
  diffuse *= Sunlit();
#endif
  vec4 base = uColor * texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
#ifdef UNLIT
  vec3 rgb = base.rgb;
#else
  vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse);
#endif
#ifdef BLOBS
  for (int i = 0; i < uBlobCount; ++i) {
    vec4 a = uBlobs[2 * i];
    vec4 b = uBlobs[2 * i + 1];
    if (vWorld.y > min(a.y, b.y + b.z) || vWorld.y < b.y - b.z) continue;
    float d = length(vWorld.xz - a.xz);
    rgb *= 1.0 - b.x * (1.0 - smoothstep(a.w * 0.3, a.w, d));
  }
#endif
#ifdef HAZE
  float k = clamp((length(vWorld - uEye) - uHazeRange.x) / (uHazeRange.y - uHazeRange.x), 0.0, 1.0);
  rgb = mix(rgb, uHaze.rgb, k * uHaze.a);
#endif
  oColor = vec4(rgb, base.a);
}
)";

// The shadow map: depth only, as the sun sees the casters.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main() { gl_Position = uModelViewProjection * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky: one triangle over the screen at the far plane. A view ray is affine in screen
// space, so it is found at the corners and interpolated; each pixel picks its place on
// the gradient by how far its ray points up.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 oColor;
void main() {
  float up = clamp(normalize(vRay).y, 0.0, 1.0);
  oColor = vec4(mix(uHorizon, uZenith, pow(up, 0.55)), 1.0);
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
