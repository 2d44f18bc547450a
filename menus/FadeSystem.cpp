/*
 * Runs a scene change as a chain of events: LoadScene triggers the covering animation and
 * registers a handler, OnSceneLoaded calls that handler, and the handler loads the scene,
 * unregisters itself and triggers the uncovering. SceneName carries the target between the two
 * halves.
 */
#include "menus/FadeSystem.h"

#include "anim/Animator.h"
#include "core/FirstInstance.h"
#include "core/SharedUtils.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

using TolvarInteractive::Shared::ClaimFirstInstance;
using TolvarInteractive::Shared::Orientation;
using TolvarInteractive::Shared::ReleaseFirstInstance;
using TolvarInteractive::Shared::SharedUtils;

engine::Ref<FadeSystem>& FadeSystem::Instance() {
  return TolvarInteractive::Shared::FirstInstanceOf<FadeSystem>();
}

void FadeSystem::Awake() {
  // A component that loses the claim stops here, so it builds no second fader.
  if (!ClaimFirstInstance(Instance(), *this)) return;
  InitializeFade();
  engine::DontDestroyOnLoad(&gameObject());
}

void FadeSystem::OnDestroy() {
  ReleaseFirstInstance(Instance(), *this);
}

void FadeSystem::InitializeFade() {
  switch (SharedUtils::GameOrientation()) {
    case Orientation::Landscape:
      engine::Instantiate(engine::TemplateRef{"TolvarInteractive/FadeSystem/Fader (Landscape)"}, &gameObject());
      break;
    case Orientation::Portrait:
      engine::Instantiate(engine::TemplateRef{"TolvarInteractive/FadeSystem/Fader (Portrait)"}, &gameObject());
      break;
  }
  // Looked up after Instantiate, because the animator belongs to the fader object just created.
  fadeAnim = gameObject().GetComponentInChildren<anim::Animator>();
}

void FadeSystem::LoadScene(const std::string& sceneName) {
  if (anim::Animator* a = fadeAnim.get()) a->SetTrigger("FadeOut");
  // An empty name leaves a pending one in place.
  if (!sceneName.empty()) SceneName = sceneName;
  OnSceneLoaded.Add(this, &FadeSystem::OnLoadSceneCompleted);
  if (!fadeAnim) {
    // Without a fader nothing would ever report the cover's end: change the scene unfaded.
    SharedUtils::ShowError_LUD("FadeSystem has no fader animator; changing the scene without a fade");
    OnSceneLoaded.Invoke();
  }
}

void FadeSystem::OnLoadSceneCompleted() {
  if (!SceneName.empty()) engine::World::Get().LoadScene(SceneName);
  OnSceneLoaded.Remove(this, &FadeSystem::OnLoadSceneCompleted);
  // Cleared after the load call, which still needs it.
  SceneName.clear();
  if (anim::Animator* a = fadeAnim.get()) a->SetTrigger("FadeIn");
}
