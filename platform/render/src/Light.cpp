/*
 * Registers a light with the render system while it is enabled.
 */
#include "render/Light.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "render/RenderSystem.h"

namespace render {

REGISTER_COMPONENT(Light);

engine::Vec3 Light::direction() const {
  return glm::normalize(gameObject().rotation() * engine::Vec3(0, 0, 1));
}

void Light::OnEnable() { RenderSystem::Get().Add(this); }

void Light::OnDisable() {
  // Find() may return null, where Get() would install a system just for this removal.
  if (RenderSystem* s = RenderSystem::Find()) s->Remove(this);
}

}  // namespace render
