// The game's music and sound-effect controller: one instance that survives scene loads,
// reached through LUD_SFXController::Instance (absent when no scene has created one).
//
// The playback itself is not in this build yet: the operations below are accepted and
// do nothing, so that callers can already test for the instance and call them.
#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class LUD_SFXController : public engine::Component {
  ENGINE_COMPONENT(LUD_SFXController)
 public:
  static inline engine::Ref<LUD_SFXController> Instance;

  // A second controller (from a later scene) removes itself at once.
  void Awake() override;

  void PlaySingleSFX(TolvarInteractive::Shared::SoundType audioType);
  void StopMusicLoop();
  void PauseMusicLoop();
  void ResumMusicLoop();
};
