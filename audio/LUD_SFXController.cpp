#include "audio/LUD_SFXController.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"

REGISTER_COMPONENT(LUD_SFXController);

namespace {
const bool kReset = engine::OnProcessReset([] { LUD_SFXController::Instance.reset(); });
}

void LUD_SFXController::Awake() {
  if (Instance && Instance.get() != this) {
    engine::DestroyImmediate(&gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void LUD_SFXController::PlaySingleSFX(TolvarInteractive::Shared::SoundType) {}
void LUD_SFXController::StopMusicLoop() {}
void LUD_SFXController::PauseMusicLoop() {}
void LUD_SFXController::ResumMusicLoop() {}
