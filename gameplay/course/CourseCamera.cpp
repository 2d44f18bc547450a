#include "gameplay/course/CourseCamera.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"

REGISTER_COMPONENT(CourseCamera);

using TolvarInteractive::Ludora::GameController::GameManager;

engine::GameObject* CourseCamera::Followed() const {
  if (engine::GameObject* t = Target.get()) return t;
  if (LUD_GameController* gc = GameManager::Instance().GC.get()) return gc->MainPlayer.get();
  return nullptr;
}

void CourseCamera::Start() {
  const engine::Vec2 screen = render::RenderSystem::Get().screenSize();
  portrait_ = screen.y > screen.x;
  if (auto* camera = gameObject().GetComponent<render::Camera>(); camera && portrait_ && PortraitFieldOfView > 0)
    camera->fieldOfView = PortraitFieldOfView;
  // The first frame already shows the character where it stands.
  if (engine::GameObject* t = Followed(); t && t->activeInHierarchy())
    gameObject().SetPosition(t->position() + CurrentOffset());
}

void CourseCamera::LateUpdate() {
  engine::GameObject* t = Followed();
  if (!t || !t->activeInHierarchy()) return;
  const engine::Vec3 wanted = t->position() + CurrentOffset();
  // Frame-rate independent easing; real time, so a slowed game still settles the view.
  const float k = FollowRate > 0 ? 1 - std::exp(-FollowRate * engine::Time::unscaledDeltaTime()) : 1;
  const engine::Vec3 at = gameObject().position();
  gameObject().SetPosition(at + (wanted - at) * k);
}
