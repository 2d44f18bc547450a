// What a backend is given to draw one frame, and the backend interface.
//
// A frame: clear to the camera's background (or paint its sky gradient), draw the meshes
// (opaque ones first, then translucent ones far to near) lit by one directional light,
// which may cast shadows, plus an ambient term, darkened under blob shadows and faded
// into the haze with distance, then the 2D list on top in its order, alpha blended.
// Without a camera only the 2D list is drawn, over black.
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
  bool castShadows = true;
  bool receiveShadows = true;
  bool unlit = false;  // its colour as it is, without light or effects
  // A sphere around the mesh in world space (backends skip effects that cannot reach it).
  engine::Vec3 centre{0, 0, 0};
  float radius = 0;
  // Half the sizes of the box along the world's axes around the mesh, about `centre`
  // (tighter than the sphere for long flat pieces such as ground tiles).
  engine::Vec3 extents{0, 0, 0};
};

// A vertical gradient behind everything: `horizon` at eye level and below, `zenith`
// straight up.
struct SkyView {
  bool on = false;
  engine::Color horizon = engine::Color::Black();
  engine::Color zenith = engine::Color::Black();
};

// Distance haze: from `start` to `end` metres from the eye a surface fades towards
// `color`, by at most `density` (0: no haze, 1: the far surfaces vanish).
struct HazeView {
  float density = 0;
  engine::Color color = engine::Color::Black();
  float start = 0, end = 1;
};

// The sun's shadow map: `lightViewProjection` takes world points into the map's clip
// space (an orthographic box along the light that holds the camera's view out to the
// light's shadow distance); `strength` is the share of the sunlight a shadow takes.
struct ShadowView {
  bool on = false;
  engine::Mat4 lightViewProjection{1.0f};
  float strength = 0;
};

// A soft round shadow dropped straight down from `position` onto the surfaces below it
// that lie within `depth` of the height `floor`: full `strength` in the middle, gone at
// `radius`.
struct BlobDraw {
  engine::Vec3 position{0, 0, 0};
  float radius = 0.5f;
  float strength = 0.5f;
  float floor = 0;
  float depth = 0.3f;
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
  SkyView sky;
  HazeView haze;
  ShadowView shadow;
};

struct Frame {
  FrameView view;
  std::vector<MeshDraw> meshes;  // already culled to the camera's view
  // Casters outside the camera's view whose shadows may fall inside it, and those that are
  // only shadows (shadow pass only).
  std::vector<MeshDraw> shadowCasters;
  std::vector<BlobDraw> blobs;  // at most kMaxBlobs are drawn
  const DrawList2D* overlay = nullptr;
};

inline constexpr int kMaxBlobs = 4;
// The sun's shadow map is this many texels a side.
inline constexpr int kShadowMapSize = 1024;

// Counts of the last frame drawn (the same in every backend).
struct FrameStats {
  bool camera = false;
  int meshes = 0;
  long long triangles = 0;
  int quads = 0;
  int batches2D = 0;  // texture changes in the 2D pass (GL backend)
  int shadowCasters = 0;  // meshes drawn into the shadow map
  bool shadowMapDrawn = false;  // false when the map was kept from an earlier frame (GL backend)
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
