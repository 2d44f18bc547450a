/*
 * Registers the renderer while it is enabled and chooses its texture, an override before the
 * picture named by path.
 */
#include "render/MeshRenderer.h"

#include "engine/Registry.h"
#include "render/RenderSystem.h"
#include "render/Textures.h"

namespace render {

REGISTER_COMPONENT(MeshRenderer);

TexturePtr MeshRenderer::currentTexture() {
  if (override_) return override_;
  if (texture.empty()) return nullptr;
  if (loadedPath_ != texture) {
    // A failed load is remembered too, so it is not retried until the path changes.
    loadedPath_ = texture;
    loaded_ = LoadTexture(texture);
  }
  return loaded_;
}

void MeshRenderer::OnEnable() { RenderSystem::Get().Add(this); }

void MeshRenderer::OnDisable() {
  if (RenderSystem* s = RenderSystem::Find()) s->Remove(this);
}

}  // namespace render
