/*
 * Registers enabled cameras with the render system and supplies the matrices that take world
 * points through view and clip space to window pixels.
 */
#include "render/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "render/RenderSystem.h"

namespace render {

REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  RenderSystem* s = RenderSystem::Find();
  return s ? s->mainCamera() : nullptr;
}

engine::Mat4 Camera::ViewMatrix() const {
  const engine::GameObject& o = gameObject();
  engine::Mat4 pose = glm::translate(engine::Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
  // Mirroring z turns the scenes' z-forward frame into GL's view space (looking down -z)
  // with x still to the right.
  return glm::scale(engine::Mat4(1.0f), engine::Vec3(1, 1, -1)) * glm::inverse(pose);
}

engine::Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Keeps the projection finite whatever the fields hold: a near plane of 0.3 with a far plane of
  // 0.1 gives a far plane of 0.3003.
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

std::optional<engine::Vec3> Camera::WorldToScreenPoint(const engine::Vec3& world, engine::Vec2 screen) const {
  engine::Vec4 view = ViewMatrix() * engine::Vec4(world, 1);
  // At or behind the eye clip.w, which equals -view.z, is zero or negative, so the divisions below
  // would fail or mirror the point.
  if (view.z >= 0) return std::nullopt;
  engine::Vec4 clip = ProjectionMatrix(screen.y > 0 ? screen.x / screen.y : 1.0f) * view;
  float x = (clip.x / clip.w * 0.5f + 0.5f) * screen.x;
  float y = (0.5f - clip.y / clip.w * 0.5f) * screen.y;
  return engine::Vec3(x, y, -view.z);
}

void Camera::OnEnable() { RenderSystem::Get().Add(this); }

void Camera::OnDisable() {
  if (RenderSystem* s = RenderSystem::Find()) s->Remove(this);
}

}  // namespace render
