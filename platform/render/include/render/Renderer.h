// What a backend is given to draw one frame, and the backend interface.
//
// A frame: clear to the camera's background, draw the meshes (opaque ones first, then
// translucent ones far to near) lit by one directional light plus an ambient term, then
// the 2D list on top in its order, alpha blended. Without a camera only the 2D list is
// drawn, over black.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/Draw2D.h"
#include "render/Image.h"
#include "render/Mesh.h"

namespace render {

struct MeshDraw {
  MeshPtr mesh;
  engine::Mat4 model{1.0f};
  engine::Color color = engine::Color::White();
  TexturePtr texture;
};

struct FrameView {
  bool hasCamera = false;
  engine::Mat4 view{1.0f};
  engine::Mat4 projection{1.0f};
  engine::Vec3 cameraPosition{0, 0, 0};
  engine::Color clearColor = engine::Color::Black();
  // The light's travel direction (unit), colour times intensity; black: no light.
  engine::Vec3 lightDirection{0, -1, 0};
  engine::Color lightColor = engine::Color::Black();
  engine::Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
};

struct Frame {
  FrameView view;
  std::vector<MeshDraw> meshes;  // already culled to the camera's view
  const DrawList2D* overlay = nullptr;
};

// Counts of the last frame drawn (the same in every backend).
struct FrameStats {
  bool camera = false;
  int meshes = 0;
  long long triangles = 0;
  int quads = 0;
  int batches2D = 0;  // texture changes in the 2D pass (GL backend)
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  virtual void DrawFrame(const Frame& frame) = 0;
  // The last frame as an image (rows top to bottom); empty when nothing can be read back.
  virtual Image ReadFrame() { return {}; }
  // Writes the last frame as a PNG; false (logged) when the backend has no pixels.
  bool Screenshot(const std::string& path);
  // The size of the surface drawn on, in pixels.
  virtual engine::Vec2 surfaceSize() const = 0;
  virtual void Resize(int width, int height) = 0;

  const FrameStats& lastFrame() const { return stats_; }
  long long framesDrawn() const { return frames_; }

 protected:
  FrameStats stats_;
  long long frames_ = 0;
};

}  // namespace render
