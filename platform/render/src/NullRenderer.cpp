/*
 * Provides the shared screenshot routine and a renderer that draws nothing. Its DrawFrame()
 * instead records counts and copies of the view, meshes and blobs, replacing those of the previous
 * frame.
 */
#include "render/NullRenderer.h"

#include "engine/Log.h"
#include "render/ImageCodec.h"

namespace render {

bool Renderer::Screenshot(const std::string& path) {
  Image img = ReadFrame();
  if (img.empty()) {
    engine::Log::Warning(std::string("Screenshot ") + path + ": the " + name() + " renderer has no pixels");
    return false;
  }
  return SavePng(img, path);
}

void NullRenderer::DrawFrame(const Frame& frame) {
  stats_ = {};
  stats_.camera = frame.view.hasCamera;
  if (frame.view.hasCamera) {
    stats_.meshes = static_cast<int>(frame.meshes.size());
    for (const MeshDraw& d : frame.meshes) stats_.triangles += d.mesh ? d.mesh->triangleCount() : 0;
    if (frame.view.shadow.on) {
      for (const MeshDraw& d : frame.meshes) stats_.shadowCasters += d.castShadows && d.color.a > 0 ? 1 : 0;
      // BuildFrame() has already filtered this list by castShadows and alpha, so it is counted
      // whole.
      stats_.shadowCasters += static_cast<int>(frame.shadowCasters.size());
    }
  }
  stats_.quads = frame.overlay ? static_cast<int>(frame.overlay->size()) : 0;
  lastView_ = frame.view;
  // Without a camera the copies are emptied, so no meshes linger from an earlier frame.
  lastMeshes_ = frame.view.hasCamera ? frame.meshes : std::vector<MeshDraw>{};
  lastBlobs_ = frame.view.hasCamera ? frame.blobs : std::vector<BlobDraw>{};
  ++frames_;
}

}  // namespace render
