/*
 * Feeds blob shadows to the render system: an enabled component registers itself, and Draw turns
 * its fields into a BlobDraw with negative sizes raised to zero.
 */
#include "render/BlobShadow.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "render/RenderSystem.h"

namespace render {

REGISTER_COMPONENT(BlobShadow);

BlobDraw BlobShadow::Draw() const {
  return {gameObject().position(), std::max(radius, 0.0f), std::clamp(strength, 0.0f, 1.0f), floor,
          std::max(depth, 0.0f)};
}

void BlobShadow::OnEnable() { RenderSystem::Get().Add(this); }

void BlobShadow::OnDisable() {
  if (RenderSystem* s = RenderSystem::Find()) s->Remove(this);
}

}  // namespace render
