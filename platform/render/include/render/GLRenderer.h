// The OpenGL 3.3 core backend (through libepoxy). It draws into an offscreen colour and
// depth target, copies that to the window, and so can read the last frame back at any
// time. Needs a current context (see Window); every GL object it made is released with it.
#pragma once

#include <memory>

#include "render/Renderer.h"
#include "render/Window.h"

namespace render {

class GLRenderer final : public Renderer {
 public:
  // Draws into `window` (not owned; it must outlive the renderer).
  explicit GLRenderer(Window& window);
  ~GLRenderer() override;
  // False when the shaders or the offscreen target could not be made (logged).
  bool ok() const;

  const char* name() const override { return "gl"; }
  void DrawFrame(const Frame& frame) override;
  Image ReadFrame() override;
  engine::Vec2 surfaceSize() const override;
  void Resize(int width, int height) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
