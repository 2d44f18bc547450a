// The world's renderer: collects the active cameras, lights and mesh renderers and the
// frame's 2D list, and draws one frame at the end of every Tick.
//
// Other modules reach it through RenderSystem::Get(): in a headless world it draws with
// the null renderer; otherwise it opens the window (falling back to the null renderer,
// with a warning, when there is no display). Nothing else needs to know which one runs.
//
//   render::RenderSystem& rs = render::RenderSystem::Get();
//   rs.drawList().Add(quad);        // drawn on top of this frame, then cleared
//   engine::Vec2 px = rs.screenSize();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"
#include "render/Draw2D.h"
#include "render/InputEvents.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace render {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
struct ShadowBox;

// Switches for the costlier parts of a frame, all on by default (a benchmark compares
// frames with and without them; a slow machine may turn some off).
struct RenderEffects {
  bool shadows = true;
  bool sky = true;
  bool haze = true;
  bool blobs = true;
};

struct RenderConfig {
  WindowDef window;
  bool forceNull = false;  // the null renderer even with a display
  // With the null renderer, frames are not built at all (no one looks at them: a headless
  // run of the game); the interface is still laid out for its touches.
  bool skipUndrawn = false;
};

class RenderSystem : public engine::System {
 public:
  // `window` may be null (headless); the renderer draws into it when present.
  RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  // The current world's render system, if any.
  static RenderSystem* Find();
  // The current world's render system, made with the default configuration if missing.
  static RenderSystem& Get();
  // Makes the current world's render system with `config` (the existing one if any).
  static RenderSystem& Install(const RenderConfig& config);

  Renderer& renderer() { return *renderer_; }
  Window* window() { return window_.get(); }
  bool hasWindow() const { return window_ != nullptr; }

  // This frame's 2D list: filled during the frame, drawn and cleared by Render().
  DrawList2D& drawList() { return drawList_; }
  // False when frames are not built (RenderConfig::skipUndrawn): nothing needs filling.
  bool buildsFrames() const { return !skipFrames_; }
  // The screen in pixels (window size, the pointer events' space; 1280x720 headless).
  engine::Vec2 screenSize() const;

  engine::Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
  RenderEffects effects;

  // Writes the last frame drawn as a PNG; false (logged) when there are no pixels.
  bool Screenshot(const std::string& path) { return renderer_->Screenshot(path); }
  const FrameStats& lastFrame() const { return renderer_->lastFrame(); }
  // Meshes left out of the last frame for lying outside the camera's view.
  int culledLastFrame() const { return culled_; }

  // Pulls the window's events into the input queue (at most once per frame).
  void PumpEvents();

  // Components announce themselves while active and enabled.
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(BlobShadow* b);
  void Remove(BlobShadow* b);
  Camera* mainCamera() const;
  Light* mainLight() const;

  void PreUpdate() override;
  void Render() override;

  // Builds the frame that Render() would draw now (tests and benchmarks use it too).
  void BuildFrame(Frame& out);

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  bool skipFrames_ = false;
  DrawList2D drawList_;
  std::vector<engine::Ref<Camera>> cameras_;
  std::vector<engine::Ref<Light>> lights_;
  std::vector<engine::Ref<MeshRenderer>> renderers_;
  std::vector<engine::Ref<BlobShadow>> blobs_;
  Frame frame_;
  std::unique_ptr<ShadowBox> shadowBox_;  // the sun's map's box, kept while the view stays in it
  int culled_ = 0;
  int pumpedFrame_ = -1;
  std::vector<InputEvent> pending_;
};

}  // namespace render
