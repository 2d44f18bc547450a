// The headless backend: draws nothing, counts what it was given, so tests can see what
// a frame would have shown.
#pragma once

#include "render/Renderer.h"

namespace render {

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(engine::Vec2 size = {1280, 720}) : size_(size) {}
  const char* name() const override { return "null"; }
  void DrawFrame(const Frame& frame) override;
  engine::Vec2 surfaceSize() const override { return size_; }
  void Resize(int width, int height) override { size_ = {float(width), float(height)}; }

  // The last frame's view and meshes (the 2D list is not kept: see lastFrame().quads).
  const FrameView& lastView() const { return lastView_; }
  const std::vector<MeshDraw>& lastMeshes() const { return lastMeshes_; }
  const std::vector<BlobDraw>& lastBlobs() const { return lastBlobs_; }

 private:
  engine::Vec2 size_;
  FrameView lastView_;
  std::vector<MeshDraw> lastMeshes_;
  std::vector<BlobDraw> lastBlobs_;
};

}  // namespace render
