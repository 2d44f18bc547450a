// The long-lived scene component that changes scenes behind an animated fader object
// of its own: LoadScene plays the covering animation, the scene is loaded when the
// animation reports its end (through FadeEvents on the fader object), and the
// uncovering animation plays over the new scene.
//
// idle (no name, no listener) -> covering (name set, handler registered) -> the scene
// loaded and uncovering (idle again).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Methods.h"

namespace anim {
class Animator;
}

// A notification without arguments or result.
using onSceneLoaded = engine::Event<>;

class FadeSystem : public engine::Component {
  ENGINE_COMPONENT(FadeSystem)
 public:
  // The single live component.
  static engine::Ref<FadeSystem>& Instance();

  // The animator of the fader object (the first one below this component's object).
  engine::Ref<anim::Animator> fadeAnim;
  // The scene to load when the covering animation ends; empty: no change pending.
  std::string SceneName;
  // Raised (through FadeEvents) when the covering animation has ended.
  onSceneLoaded OnSceneLoaded;

  static void VisitMethods(engine::MethodTable<FadeSystem>& m) {
    m("LoadScene", &FadeSystem::LoadScene);
    m("InitializeFade", &FadeSystem::InitializeFade);
    m("OnLoadSceneCompleted", &FadeSystem::OnLoadSceneCompleted);
  }

  void Awake() override;
  void OnDestroy() override;

  // Makes the fader object for the game's orientation under this object.
  void InitializeFade();
  // Covers the screen and, once covered, loads `sceneName` (none: only cover and uncover).
  void LoadScene(const std::string& sceneName);
  void OnLoadSceneCompleted();
};
