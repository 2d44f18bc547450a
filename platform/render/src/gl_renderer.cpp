// OpenGL 3.3 core backend: the sun's shadow map first, then the sky and the lit meshes
// into an offscreen target, the 2D list on top, then a copy to the window.
#include "render/GLRenderer.h"


#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/Log.h"
#include "gl_api.h"
#include "gl_shaders.h"
#include "quad_geometry.h"
#include "render/ImageCodec.h"
#include "shadow_fit.h"

namespace render {

namespace {

struct GpuMesh {
  std::weak_ptr<Mesh> owner;
  GLuint vao = 0, vbo = 0, ibo = 0;
  unsigned version = ~0u;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<Texture> owner;
  GLuint id = 0;
};

// How often the caches are swept for meshes and pictures nobody holds any more.
constexpr long long kSweepEveryFrames = 120;
// A caster whose bounding sphere's radius is less than this many of the shadow map's
// texels is not drawn into it.
constexpr float kLeastCasterTexels = 1.5f;

// The mesh program is built once per set of effects: a software rasteriser runs every
// instruction of a shader for every pixel, the branches on uniforms included, so each mesh
// gets the build with only the effects that reach it.
enum MeshEffect : unsigned { kSunShadow = 1, kHaze = 2, kBlobs = 4, kUnlit = 8, kMeshPrograms = 16 };

struct MeshProgram {
  GLuint id = 0;
  struct {
    GLint modelViewProjection, model, normalMatrix, color, texture, lightDirection, lightColor, ambient;
    GLint shadowMatrix, shadowMap, shadowStrength, shadowBias, shadowSize, eye, haze, hazeRange, blobCount, blobs;
  } u{};
  long long pass = -1;  // the mesh pass whose constants it holds
  bool tried = false;   // built on first use; a failed build is logged once
};

}  // namespace

struct GLRenderer::Impl {
  Window& window;
  bool ok = false;
  GLuint quadProgram = 0, depthProgram = 0, skyProgram = 0;
  bool depthTried = false, skyTried = false;  // a failed build is logged once, not tried each frame
  MeshProgram meshPrograms[kMeshPrograms];
  MeshProgram* meshProgram = nullptr;  // the one in use in the mesh pass
  long long meshPass = 0;
  GLint depthMvp = -1;
  struct {
    GLint inverseViewProjection, horizon, zenith;
  } su{};
  GLuint shadowFbo = 0, shadowTex = 0;
  GLuint emptyVao = 0;
  struct {
    GLint screen, texture;
  } qu{};
  GLuint white = 0;
  GLuint fbo = 0, colorTex = 0, depthRb = 0;
  int fboW = 0, fboH = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  size_t quadIndexCapacity = 0;  // quads the index buffer covers
  std::vector<QuadVertex> quadVertices;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::vector<GpuTexture> textures;
  std::vector<const MeshDraw*> order;

  explicit Impl(Window& w) : window(w) {}

  bool Init() {
    engine::Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (std::string why = gl::ContextShortfall(); !why.empty()) {
      engine::Log::Error(why);
      return false;
    }
    // The 3D programs are built on their first use: a software driver keeps megabytes of
    // compiled code per program, and a menu uses few of them.
    quadProgram = gl::BuildProgram("quad", gl::kQuadVertex, gl::kQuadFragment);
    if (!quadProgram) return false;
    glGenVertexArrays(1, &emptyVao);
    qu.screen = glGetUniformLocation(quadProgram, "uScreen");
    qu.texture = glGetUniformLocation(quadProgram, "uTexture");

    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    SetSampling();

    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &quadIbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    const GLsizei stride = sizeof(QuadVertex);
    const struct {
      GLuint index;
      GLint size;
      size_t offset;
    } attrs[] = {{0, 2, offsetof(QuadVertex, x)},
                 {1, 2, offsetof(QuadVertex, u)},
                 {2, 2, offsetof(QuadVertex, lx)},
                 {3, 4, offsetof(QuadVertex, r)},
                 {4, 2, offsetof(QuadVertex, fillMode)}};
    for (const auto& a : attrs) {
      glEnableVertexAttribArray(a.index);
      glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
    if (!EnsureTarget()) return false;
    return glGetError() == GL_NO_ERROR;
  }

  // The shadow map's and the sky's programs, each built on its first use.
  bool EnsureDepthProgram() {
    if (!depthProgram && !depthTried) {
      depthTried = true;
      depthProgram = gl::BuildProgram("depth", gl::kDepthVertex, gl::kDepthFragment);
      depthMvp = glGetUniformLocation(depthProgram, "uModelViewProjection");
    }
    return depthProgram != 0;
  }
  bool EnsureSkyProgram() {
    if (!skyProgram && !skyTried) {
      skyTried = true;
      skyProgram = gl::BuildProgram("sky", gl::kSkyVertex, gl::kSkyFragment);
      su.inverseViewProjection = glGetUniformLocation(skyProgram, "uInverseViewProjection");
      su.horizon = glGetUniformLocation(skyProgram, "uHorizon");
      su.zenith = glGetUniformLocation(skyProgram, "uZenith");
    }
    return skyProgram != 0;
  }

  bool BuildMeshProgram(unsigned effects) {
    std::string defines = "#version 330 core\n";
    if (effects & kSunShadow) defines += "#define SUN_SHADOW\n";
    if (effects & kUnlit) defines += "#define UNLIT\n";
    if (effects & kHaze) defines += "#define HAZE\n";
    if (effects & kBlobs) defines += "#define BLOBS\n";
    const std::string vertex = defines + gl::kMeshVertex, fragment = defines + gl::kMeshFragment;
    MeshProgram& p = meshPrograms[effects];
    p.id = gl::BuildProgram(("mesh " + std::to_string(effects)).c_str(), vertex.c_str(), fragment.c_str());
    if (!p.id) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };  // -1: not in this build
    p.u = {at("uModelViewProjection"), at("uModel"), at("uNormalMatrix"), at("uColor"), at("uTexture"),
           at("uLightDirection"), at("uLightColor"), at("uAmbient"), at("uShadowMatrix"), at("uShadowMap"),
           at("uShadowStrength"), at("uShadowBias"), at("uShadowSize"), at("uEye"), at("uHaze"), at("uHazeRange"),
           at("uBlobCount"), at("uBlobs")};
    return true;
  }

  ~Impl() {
    for (auto& [key, m] : meshes) FreeMesh(m);
    for (auto& t : textures) {
#ifndef __EMSCRIPTEN__
      if (auto tex = t.owner.lock(); tex && tex->pixelsReleased() && tex->gpuId == t.id) {
        // The GPU's copy is the only one: read it back so a later renderer can upload it again.
        std::vector<std::uint8_t> rgba(size_t(tex->gpuWidth) * size_t(tex->gpuHeight) * 4);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        tex->restorePixels(std::move(rgba));
      }
#endif
      glDeleteTextures(1, &t.id);
      if (auto tex = t.owner.lock()) {
        tex->gpuId = 0;
        tex->gpuVersion = ~0u;
        tex->gpuWidth = tex->gpuHeight = 0;
      }
    }
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &colorTex);
    glDeleteRenderbuffers(1, &depthRb);
    glDeleteFramebuffers(1, &fbo);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &quadIbo);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteTextures(1, &shadowTex);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteVertexArrays(1, &emptyVao);
    for (MeshProgram& p : meshPrograms) glDeleteProgram(p.id);
    glDeleteProgram(quadProgram);
    glDeleteProgram(depthProgram);
    glDeleteProgram(skyProgram);
  }

  static void SetSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  // The offscreen target follows the window's drawable size.
  bool EnsureTarget() {
    engine::Vec2 s = window.drawableSize();
    int w = std::max(1, int(s.x)), h = std::max(1, int(s.y));
    if (fbo && w == fboW && h == fboH) return true;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenTextures(1, &colorTex);
      glGenRenderbuffers(1, &depthRb);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSampling();
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      engine::Log::Error("The offscreen frame target is incomplete");
      return false;
    }
    fboW = w;
    fboH = h;
    return true;
  }

  static void FreeMesh(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }

  GpuMesh* Upload(const MeshPtr& mesh) {
    auto [it, fresh] = meshes.try_emplace(mesh.get());
    GpuMesh& g = it->second;
    if (!fresh && g.owner.lock() != mesh) {  // an old mesh's address, reused
      FreeMesh(g);
      g = GpuMesh{};
      fresh = true;
    }
    if (fresh) {
      g.owner = mesh;
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      const GLsizei stride = 8 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    } else {
      glBindVertexArray(g.vao);
    }
    if (g.version != mesh->version()) {
      // Missing normals or texture coordinates read as up and as zero.
      const auto& v = mesh->vertices();
      const auto& n = mesh->normals();
      const auto& uv = mesh->uv();
      bool hasN = n.size() == v.size(), hasUV = uv.size() == v.size();
      std::vector<float> data(v.size() * 8);
      for (size_t i = 0; i < v.size(); ++i) {
        float* d = &data[i * 8];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        engine::Vec3 ni = hasN ? n[i] : engine::Vec3(0, 1, 0);
        d[3] = ni.x, d[4] = ni.y, d[5] = ni.z;
        d[6] = hasUV ? uv[i].x : 0, d[7] = hasUV ? uv[i].y : 0;
      }
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
      const auto& t = mesh->triangles();
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(t.size() * sizeof(int)), t.data(), GL_DYNAMIC_DRAW);
      g.indexCount = GLsizei(t.size());
      g.version = mesh->version();
    }
    return &g;
  }

  GLuint TextureId(const TexturePtr& tex) {
    if (!tex) return white;
    if (tex->gpuId && tex->gpuVersion == tex->version()) return tex->gpuId;
    if (tex->image().empty() || tex->image().rgba.size() < size_t(tex->width()) * size_t(tex->height()) * 4)
      return white;
    if (!tex->gpuId) {
      glGenTextures(1, &tex->gpuId);
      tex->gpuWidth = tex->gpuHeight = 0;  // no storage yet
      textures.push_back({tex, tex->gpuId});
    }
    glBindTexture(GL_TEXTURE_2D, tex->gpuId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& img = tex->image();
    // A changed picture of the same size (a video's next frame) is written into the storage
    // it has, which saves the driver a new allocation per frame.
    if (tex->gpuWidth == img.width && tex->gpuHeight == img.height) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
      SetSampling();
      tex->gpuWidth = img.width;
      tex->gpuHeight = img.height;
    }
    tex->gpuVersion = tex->version();
#ifndef __EMSCRIPTEN__
    if (tex->keepsPixelsOnGpuOnly()) tex->releasePixels();
#endif
    return tex->gpuId;
  }

  void Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        FreeMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(textures, [](GpuTexture& t) {
      if (!t.owner.expired()) return false;
      glDeleteTextures(1, &t.id);
      return true;
    });
  }

  // The shadow map: a depth texture, read texel by texel (no filter, no comparison:
  // those cost a software rasteriser several times as much per pixel). Made on the first
  // frame that needs it.
  bool EnsureShadowTarget() {
    if (shadowFbo) return true;
    glGenFramebuffers(1, &shadowFbo);
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;  // glDrawBuffer is not in GLES
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      engine::Log::Error("The shadow map target is incomplete; drawing without shadows");
      glDeleteTextures(1, &shadowTex);
      glDeleteFramebuffers(1, &shadowFbo);
      shadowTex = shadowFbo = 0;
      shadowFailed = true;
      return false;
    }
    return true;
  }
  bool shadowFailed = false;

  // What the map was last drawn from: the box and every caster's mesh, version and pose.
  struct CasterKey {
    const Mesh* mesh;
    unsigned version;
    engine::Mat4 model;
    bool operator==(const CasterKey&) const = default;
  };
  std::vector<CasterKey> mapKey, frameKey;
  engine::Mat4 mapBox{0.0f};

  // Draws the casters' depth as the sun sees them; false when there is no map to use.
  // A map drawn from the same box and the same casters in the same places is kept: a
  // still scene (a waiting soldier, a paused game) does not pay for it again.
  bool DrawShadowMap(const Frame& frame, FrameStats& stats) {
    if (!frame.view.shadow.on || shadowFailed || !EnsureShadowTarget() || !EnsureDepthProgram()) return false;
    // Casters outside the map's box, and those smaller than a few texels (their shadow
    // would be a speck), are left out. The box is orthographic: each axis of its clip
    // space scales world lengths by the length of the matrix's row.
    const engine::Mat4& m = frame.view.shadow.lightViewProjection;
    engine::Vec3 scale;
    for (int i = 0; i < 3; ++i) scale[i] = glm::length(engine::Vec3(m[0][i], m[1][i], m[2][i]));
    const float texelsPerMetre = std::min(scale.x, scale.y) * 0.5f * float(kShadowMapSize);
    auto casts = [&](const MeshDraw& d) {
      if (!d.mesh || !d.castShadows || d.color.a < 0.5f || d.radius * texelsPerMetre < kLeastCasterTexels) return false;
      const engine::Vec4 c = m * engine::Vec4(d.centre, 1);
      for (int i = 0; i < 3; ++i)
        if (std::abs(c[i]) - d.radius * scale[i] > 1) return false;
      return true;
    };
    frameKey.clear();
    for (const auto* list : {&frame.meshes, &frame.shadowCasters})
      for (const MeshDraw& d : *list)
        if (casts(d)) frameKey.push_back({d.mesh.get(), d.mesh->version(), d.model});
    stats.shadowCasters = static_cast<int>(frameKey.size());
    if (frameKey == mapKey && mapBox == frame.view.shadow.lightViewProjection) return true;
    std::swap(mapKey, frameKey);
    mapBox = frame.view.shadow.lightViewProjection;
    stats.shadowMapDrawn = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The faces turned away from the sun: half the triangles to fill, and a lit surface
    // never shadows itself.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    const engine::Mat4& lightViewProjection = frame.view.shadow.lightViewProjection;
    auto cast = [&](const MeshDraw& d) {
      if (!casts(d)) return;
      GpuMesh* g = Upload(d.mesh);
      if (!g->indexCount) return;
      engine::Mat4 mvp = lightViewProjection * d.model;
      glUniformMatrix4fv(depthMvp, 1, GL_FALSE, glm::value_ptr(mvp));
      glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const MeshDraw& d : frame.meshes) cast(d);
    for (const MeshDraw& d : frame.shadowCasters) cast(d);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return true;
  }

  void DrawSky(const FrameView& fv) {
    if (!fv.sky.on || !EnsureSkyProgram()) return;
    glUseProgram(skyProgram);
    engine::Mat4 inverse = glm::inverse(fv.projection * fv.view);
    glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(su.horizon, fv.sky.horizon.r, fv.sky.horizon.g, fv.sky.horizon.b);
    glUniform3f(su.zenith, fv.sky.zenith.r, fv.sky.zenith.g, fv.sky.zenith.b);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  void DrawMeshes(const Frame& frame, bool shadowed, FrameStats& stats) {
    const FrameView& fv = frame.view;
    order.clear();
    for (const MeshDraw& d : frame.meshes)
      if (d.mesh && d.color.a > 0) order.push_back(&d);
    // Opaque first, near to far (what is hidden behind them is then never shaded: a
    // software rasteriser pays for every pixel it shades), then translucent far to near.
    auto translucent = [](const MeshDraw* d) { return d->color.a < 0.999f; };
    auto mid = std::stable_partition(order.begin(), order.end(), [&](const MeshDraw* d) { return !translucent(d); });
    auto depth = [&](const MeshDraw* d) {
      engine::Vec3 p(d->model[3]);
      return glm::dot(p - fv.cameraPosition, p - fv.cameraPosition);
    };
    std::stable_sort(order.begin(), mid, [&](const MeshDraw* a, const MeshDraw* b) { return depth(a) < depth(b); });
    std::sort(mid, order.end(), [&](const MeshDraw* a, const MeshDraw* b) { return depth(a) > depth(b); });

    engine::Mat4 viewProjection = fv.projection * fv.view;
    ++meshPass;
    meshProgram = nullptr;
    // The shadow map sits on unit 1.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view mirrors z (scenes are y up, z forward, x right), so front faces turn clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    bool skyDrawn = false;
    for (auto it = order.begin(); it != order.end(); ++it) {
      const MeshDraw& d = **it;
      if (it == mid) {
        // The sky after the opaque meshes, only where none was drawn (a software
        // rasteriser pays for every pixel shaded twice); translucent ones go over it.
        DrawSkyBehind(fv);
        skyDrawn = true;
        glDepthMask(GL_FALSE);
      }
      GpuMesh* g = Upload(d.mesh);
      if (!g->indexCount) continue;
      glBindTexture(GL_TEXTURE_2D, TextureId(d.texture));
      const auto& mu = SetEffectsFor(d, frame, shadowed).u;
      engine::Mat4 mvp = viewProjection * d.model;
      glUniformMatrix4fv(mu.modelViewProjection, 1, GL_FALSE, glm::value_ptr(mvp));
      glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(d.model));
      glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
      glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4f(mu.color, d.color.r, d.color.g, d.color.b, d.color.a);
      glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats.meshes;
      stats.triangles += g->indexCount / 3;
    }
    if (!skyDrawn) DrawSkyBehind(fv);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }

  // Per mesh, only the effects that can reach it: a mesh nearer than the haze, outside the
  // shadow map or away from every blob shadow gets a build without them. Returns the
  // program in use, with the mesh's effects set.
  MeshProgram& SetEffectsFor(const MeshDraw& d, const Frame& frame, bool shadowed) {
    const FrameView& fv = frame.view;
    if (d.unlit) return UseMeshProgram(kUnlit, fv);
    bool inMap = false;
    if (shadowed && d.receiveShadows && fv.shadow.strength > 0) {
      // The map's box is orthographic: each axis of its clip space scales world lengths
      // by the length of the matrix's row.
      const engine::Mat4& m = fv.shadow.lightViewProjection;
      engine::Vec4 c = m * engine::Vec4(d.centre, 1);
      inMap = true;
      for (int i = 0; i < 3; ++i) {
        float scale = glm::length(engine::Vec3(m[0][i], m[1][i], m[2][i]));
        if (std::abs(c[i]) - d.radius * scale > 1) inMap = false;
      }
    }
    // The farthest corner of the mesh's box from the eye.
    const float farthest = glm::length(glm::abs(d.centre - fv.cameraPosition) + d.extents);
    const bool hazed = fv.haze.density > 0 && std::min(farthest, glm::length(d.centre - fv.cameraPosition) + d.radius) >
                                                  fv.haze.start;
    float blobs[kMaxBlobs * 8] = {};
    int count = 0;
    for (const BlobDraw& b : frame.blobs) {
      if (count == kMaxBlobs) break;
      // The blob's disc and height band against the mesh's box: a ground tile far below a
      // soldier on his deck is not darkened, so it need not pay for the blob.
      const float top = std::min(b.position.y, b.floor + b.depth), bottom = b.floor - b.depth;
      if (std::abs(d.centre.x - b.position.x) > d.extents.x + b.radius ||
          std::abs(d.centre.z - b.position.z) > d.extents.z + b.radius || d.centre.y - d.extents.y > top ||
          d.centre.y + d.extents.y < bottom)
        continue;
      float* o = &blobs[count++ * 8];
      o[0] = b.position.x, o[1] = b.position.y, o[2] = b.position.z, o[3] = b.radius;
      o[4] = b.strength, o[5] = b.floor, o[6] = b.depth;
    }
    MeshProgram& p = UseMeshProgram((inMap ? kSunShadow : 0u) | (hazed ? kHaze : 0u) | (count ? kBlobs : 0u), fv);
    if (inMap) glUniform1f(p.u.shadowStrength, fv.shadow.strength);
    if (hazed) glUniform4f(p.u.haze, fv.haze.color.r, fv.haze.color.g, fv.haze.color.b, fv.haze.density);
    if (count) {
      glUniform1i(p.u.blobCount, count);
      glUniform4fv(p.u.blobs, count * 2, blobs);
    }
    return p;
  }

  // Switches to the build with `effects`, giving it this pass's constants on first use.
  MeshProgram& UseMeshProgram(unsigned effects, const FrameView& fv) {
    MeshProgram& p = meshPrograms[effects];
    if (!p.id && !p.tried) {
      p.tried = true;
      BuildMeshProgram(effects);
    }
    if (meshProgram != &p) glUseProgram(p.id);
    meshProgram = &p;
    if (p.pass == meshPass) return p;
    p.pass = meshPass;
    glUniform3f(p.u.lightDirection, fv.lightDirection.x, fv.lightDirection.y, fv.lightDirection.z);
    glUniform3f(p.u.lightColor, fv.lightColor.r, fv.lightColor.g, fv.lightColor.b);
    glUniform3f(p.u.ambient, fv.ambient.r, fv.ambient.g, fv.ambient.b);
    glUniform1i(p.u.texture, 0);
    if (effects & kSunShadow) {
      glUniform1i(p.u.shadowMap, 1);
      // The map's clip space to texels across and a depth of 0..1, folded into its matrix.
      const float size = float(kShadowMapSize);
      engine::Mat4 toMap(1.0f);
      toMap[0][0] = toMap[3][0] = toMap[1][1] = toMap[3][1] = size * 0.5f;
      toMap[2][2] = toMap[3][2] = 0.5f;
      const engine::Mat4 shadowMatrix = toMap * fv.shadow.lightViewProjection;
      glUniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
      glUniform1f(p.u.shadowBias, 1.0f / size);
      glUniform1f(p.u.shadowSize, size);
    }
    if (effects & kHaze) {
      glUniform3f(p.u.eye, fv.cameraPosition.x, fv.cameraPosition.y, fv.cameraPosition.z);
      glUniform2f(p.u.hazeRange, fv.haze.start, std::max(fv.haze.end, fv.haze.start + 1e-3f));
    }
    return p;
  }

  // Draws the sky at the far plane where the depth is still clear, then puts the mesh
  // program's state back.
  void DrawSkyBehind(const FrameView& fv) {
    if (!fv.sky.on) return;
    glDisable(GL_CULL_FACE);
    DrawSky(fv);
    meshProgram = nullptr;  // the next mesh puts its program back
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
  }

  void EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity) return;
    size_t cap = std::max<size_t>(quads, quadIndexCapacity * 2);
    cap = std::max<size_t>(cap, 256);
    std::vector<std::uint32_t> idx(cap * 6);
    for (size_t i = 0; i < cap; ++i) {
      std::uint32_t b = std::uint32_t(i * 4);
      const std::uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(q, q + 6, &idx[i * 6]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    quadIndexCapacity = cap;
  }

  void DrawQuads(const DrawList2D& list, FrameStats& stats) {
    if (list.size() == 0) return;
    // Runs of quads with the same picture share one draw call.
    struct Batch {
      GLuint texture;
      size_t first, count;
    };
    std::vector<Batch> batches;
    quadVertices.clear();
    for (const Quad2D& q : list.quads()) {
      QuadVertex c[4];
      if (!QuadCorners(q, c)) continue;
      GLuint tex = TextureId(q.texture);
      size_t index = quadVertices.size() / 4;
      if (batches.empty() || batches.back().texture != tex) batches.push_back({tex, index, 0});
      ++batches.back().count;
      quadVertices.insert(quadVertices.end(), c, c + 4);
    }
    stats.quads = static_cast<int>(list.size());
    if (quadVertices.empty()) return;
    glUseProgram(quadProgram);
    engine::Vec2 screen = window.size();
    glUniform2f(qu.screen, std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
    glUniform1i(qu.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadVao);
    EnsureQuadIndices(quadVertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadVertices.size() * sizeof(QuadVertex)), quadVertices.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawElements(GL_TRIANGLES, GLsizei(b.count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(b.first * 6 * sizeof(std::uint32_t)));
    }
    stats.batches2D = static_cast<int>(batches.size());
    glBindVertexArray(0);
  }
};

GLRenderer::GLRenderer(Window& window) : impl_(std::make_unique<Impl>(window)) { impl_->ok = impl_->Init(); }

GLRenderer::~GLRenderer() = default;

bool GLRenderer::ok() const { return impl_->ok; }

engine::Vec2 GLRenderer::surfaceSize() const { return impl_->window.drawableSize(); }

void GLRenderer::Resize(int, int) { impl_->EnsureTarget(); }

void GLRenderer::DrawFrame(const Frame& frame) {
  Impl& m = *impl_;
  stats_ = {};
  if (!m.ok || !m.EnsureTarget()) return;
  stats_.camera = frame.view.hasCamera;
  // The shadow map first: switching targets in the middle of a frame makes a software
  // rasteriser finish (and pay for) what it had queued for the other one.
  bool shadowed = frame.view.hasCamera && m.DrawShadowMap(frame, stats_);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glViewport(0, 0, m.fboW, m.fboH);
  engine::Color clear = frame.view.hasCamera ? frame.view.clearColor : engine::Color::Black();
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.view.hasCamera) m.DrawMeshes(frame, shadowed, stats_);
  if (frame.overlay) m.DrawQuads(*frame.overlay, stats_);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, m.fboW, m.fboH, 0, 0, m.fboW, m.fboH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.window.SwapBuffers();
  if (++frames_ % kSweepEveryFrames == 0) m.Sweep();
}

Image GLRenderer::ReadFrame() {
  Impl& m = *impl_;
  Image img;
  if (!m.ok || !m.fbo || frames_ == 0) return img;
  img.width = m.fboW;
  img.height = m.fboH;
  img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom to top; the blended alpha is not part of the picture.
  FlipRows(img);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace render
