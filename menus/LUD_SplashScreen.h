// The first scene's component: starts the run's game state (the save file is read), makes
// the save file hold one record per character, applies the stored volumes, plays the
// splash sound and, after WaitTime seconds of real time, fades into NextScene.
//
// The wait counts real time, so nothing that slows the game (a time scale near 0) can
// keep the player on the splash. The splash never goes through the loading screen.
#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class LUD_SplashScreen : public engine::Component {
  ENGINE_COMPONENT(LUD_SplashScreen)
 public:
  using Scenes = TolvarInteractive::Shared::Scenes;

  // Designer values.
  Scenes NextScene = Scenes::MainMenu;
  // Seconds of real time the splash stays on screen.
  float WaitTime = 3.0f;
  // Seconds of each half of the fade into the next scene.
  float FadeDuration = 0.5f;

  void Start() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("NextScene", NextScene);
    v("WaitTime", WaitTime);
    v("FadeDuration", FadeDuration);
  }

 private:
  // Runs inside GameManager::InitializeGame, once the save file is loaded.
  void OnGameInitialized();
  engine::Routine WaitThenLoad();
  void LoadNextScene();
};
