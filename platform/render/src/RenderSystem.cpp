/*
 * Owns the window and the renderer, keeps lists of the cameras, lights, mesh renderers and blob
 * shadows, and gathers them into a Frame to draw. Install builds the window and renderer, falling
 * back to a NullRenderer without usable OpenGL; Get installs with default settings when the world
 * has no system yet. Events are pumped at most once per world frame, by PreUpdate or the input
 * queue's source, whichever comes first. Render has BuildFrame split the objects into visible
 * meshes and unseen shadow casters, draws the result and empties the draw list.
 */
#include "render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/GLRenderer.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderer.h"
#include "shadow_fit.h"

namespace render {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// Keeps the order of registration, which decides what FirstActive picks; adding an item again
// changes nothing.
template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
  for (auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}

// Also sweeps out refs whose object is gone.
template <class T>
void RemoveFrom(std::vector<engine::Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const engine::Ref<T>& r) { return !r || r.get() == item; });
}

// The earliest registered item that is active now: switching off the first camera hands its role
// to the next.
template <class T>
T* FirstActive(const std::vector<engine::Ref<T>>& list) {
  for (auto& r : list)
    if (T* t = r.get(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

// The six planes of a view-projection matrix (normals pointing inwards).
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Vec4 row[4];
    // glm stores columns, so a row is gathered across them. A clip-space point is inside when -w
    // <= x, y, z <= w; row 3 + row 0, for instance, says w + x >= 0.
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    // With unit normals the plane value is a distance, which SphereOutside can compare with a
    // radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // Errs towards inside: a sphere beyond a corner, yet not wholly behind any one plane, is kept.
  bool SphereOutside(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return true;
    return false;
  }
};

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)), shadowBox_(std::make_unique<ShadowBox>()) {
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  if (window_) InputQueue::Get().SetSource([this] { PumpEvents(); });
}

RenderSystem::~RenderSystem() {
  // The source captured this object, so it must not outlive it.
  if (window_) InputQueue::Get().SetSource(nullptr);
}

RenderSystem* RenderSystem::Find() {
  engine::World* w = engine::World::Current();
  return w ? w->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem& RenderSystem::Get() {
  if (RenderSystem* s = Find()) return *s;
  return Install(RenderConfig{});
}

RenderSystem& RenderSystem::Install(const RenderConfig& config) {
  engine::World& world = engine::World::Get();
  // An existing system wins, and the config is then ignored.
  if (RenderSystem* s = world.GetSystem<RenderSystem>()) return *s;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  if (!world.headless() && !config.forceNull) {
    window = Window::Create(config.window);
    if (window) {
      auto gl = std::make_unique<GLRenderer>(*window);
      if (gl->ok()) {
        renderer = std::move(gl);
      } else {
        engine::Log::Warning("The OpenGL renderer could not start; drawing nothing");
        // The renderer was built on the window, so it goes first.
        gl.reset();
        window.reset();
      }
    }
  }
  const bool null = !renderer;
  if (null) {
    // With no surface to measure, the size asked for is used; portrait turns 1280x720 into
    // 720x1280.
    int w = config.window.width, h = config.window.height;
    if (config.window.portrait && w > h) std::swap(w, h);
    renderer = std::make_unique<NullRenderer>(engine::Vec2(float(w), float(h)));
  }
  RenderSystem& rs = world.GetOrAddSystem<RenderSystem>(std::move(window), std::move(renderer));
  rs.skipFrames_ = null && config.skipUndrawn;
  return rs;
}

engine::Vec2 RenderSystem::screenSize() const { return window_ ? window_->size() : renderer_->surfaceSize(); }

void RenderSystem::PumpEvents() {
  if (!window_) return;
  engine::World* w = engine::World::Current();
  int frame = w ? w->frameCount() : 0;
  if (frame == pumpedFrame_) return;
  pumpedFrame_ = frame;
  pending_.clear();
  window_->PollEvents(pending_);
  for (InputEvent& e : pending_) {
    if (e.type == InputEventType::Resize) renderer_->Resize(e.width, e.height);
    if (e.type == InputEventType::Quit) engine::Application::Quit();
    // Comes last because the event is moved away; Resize and Quit reach the queue too.
    InputQueue::Get().Push(std::move(e));
  }
}

void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Add(Light* l) { AddOnce(lights_, l); }
void RenderSystem::Remove(Light* l) { RemoveFrom(lights_, l); }
void RenderSystem::Add(MeshRenderer* r) { AddOnce(renderers_, r); }
void RenderSystem::Remove(MeshRenderer* r) { RemoveFrom(renderers_, r); }
void RenderSystem::Add(BlobShadow* b) { AddOnce(blobs_, b); }
void RenderSystem::Remove(BlobShadow* b) { RemoveFrom(blobs_, b); }
Camera* RenderSystem::mainCamera() const { return FirstActive(cameras_); }
Light* RenderSystem::mainLight() const { return FirstActive(lights_); }

void RenderSystem::PreUpdate() { PumpEvents(); }

void RenderSystem::BuildFrame(Frame& out) {
  out.meshes.clear();
  out.shadowCasters.clear();
  out.blobs.clear();
  // Points at the live list, so Render may clear it only after DrawFrame.
  out.overlay = &drawList_;
  out.view = FrameView{};
  out.view.ambient = ambient;
  culled_ = 0;
  Camera* cam = mainCamera();
  // Without a camera the frame still carries the ambient light and the overlay.
  if (!cam) return;
  engine::Vec2 surface = renderer_->surfaceSize();
  float aspect = surface.y > 0 ? surface.x / surface.y : 1.0f;
  FrameView& v = out.view;
  v.hasCamera = true;
  v.view = cam->ViewMatrix();
  v.projection = cam->ProjectionMatrix(aspect);
  v.cameraPosition = cam->gameObject().position();
  v.clearColor = cam->backgroundColor;
  if (effects.sky && cam->skyColor.a > 0) v.sky = {true, cam->backgroundColor, cam->skyColor};
  if (effects.haze && cam->hazeDensity > 0 && cam->hazeEnd > cam->hazeStart)
    v.haze = {std::min(cam->hazeDensity, 1.0f), cam->hazeColor, cam->hazeStart, cam->hazeEnd};
  if (Light* light = mainLight()) {
    v.lightDirection = light->direction();
    float k = light->intensity;
    v.lightColor = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
    if (effects.shadows && light->shadows && light->shadowStrength > 0 && light->shadowDistance > 0 && k > 0) {
      v.shadow.on = true;
      v.shadow.strength = std::min(light->shadowStrength, 1.0f);
      // Shadows reach no further than the camera sees: distance 50 with a far plane at 30 fits 30.
      v.shadow.lightViewProjection = FitShadowBox(v.view, cam->fieldOfView, aspect, cam->nearClipPlane,
                                                  std::min(light->shadowDistance, cam->farClipPlane), v.lightDirection,
                                                  *shadowBox_);
    }
  }
  Frustum frustum(v.projection * v.view);
  // Means something only with shadows on, so its uses below test shadow.on first.
  Frustum lightBox(v.shadow.lightViewProjection);
  for (auto& ref : renderers_) {
    MeshRenderer* r = ref.get();
    if (!r || !r->isActiveAndEnabled()) continue;
    engine::GameObject& obj = r->gameObject();
    auto* filter = obj.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || !filter->sharedMesh->valid() || filter->sharedMesh->triangles().empty())
      continue;
    const MeshPtr& mesh = filter->sharedMesh;
    Mat4 model = obj.localToWorld();
    const Bounds& b = mesh->bounds();
    Vec3 centre = Vec3(model * Vec4(b.center, 1));
    // Uneven scale takes the longest axis: (1, 3, 1) triples the radius.
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    float radius = glm::length(b.extents) * scale;
    const glm::mat3 axes(model);
    // Half sizes of the upright world box around the turned one: (2, 1, 1) turned 90 degrees about
    // z gives (1, 2, 1).
    const Vec3 extents = glm::abs(axes[0]) * b.extents.x + glm::abs(axes[1]) * b.extents.y + glm::abs(axes[2]) * b.extents.z;
    MeshDraw draw{mesh,   model,  r->color,  r->currentTexture(), r->castShadows, r->receiveShadows,
                  r->unlit, centre, radius, extents};
    if (r->shadowOnly) {
      if (v.shadow.on && r->castShadows && r->color.a > 0 && !lightBox.SphereOutside(centre, radius))
        out.shadowCasters.push_back(std::move(draw));
      continue;
    }
    if (frustum.SphereOutside(centre, radius)) {
      ++culled_;
      // An object out of view can still throw its shadow into it, so the light's box decides here.
      if (v.shadow.on && r->castShadows && r->color.a > 0 && !lightBox.SphereOutside(centre, radius))
        out.shadowCasters.push_back(std::move(draw));
      continue;
    }
    // A visible caster goes only here, with its castShadows flag; shadowCasters holds those not
    // drawn themselves.
    out.meshes.push_back(std::move(draw));
  }
  if (effects.blobs)
    for (auto& ref : blobs_) {
      BlobShadow* b = ref.get();
      if (!b || !b->isActiveAndEnabled() || b->strength <= 0 || b->radius <= 0) continue;
      // Tested after the skips, so inactive blobs use up no places; past the limit, later
      // registered ones are left out.
      if (int(out.blobs.size()) == kMaxBlobs) break;
      out.blobs.push_back(b->Draw());
    }
}

void RenderSystem::Render() {
  if (skipFrames_) {
    // Emptied even when nothing is drawn, or the list would grow from frame to frame.
    drawList_.Clear();
    return;
  }
  BuildFrame(frame_);
  renderer_->DrawFrame(frame_);
  drawList_.Clear();
}

}  // namespace render
