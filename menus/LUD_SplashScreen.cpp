#include "menus/LUD_SplashScreen.h"

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "menus/MenuSceneChange.h"
#include "menus/PlayerRecords.h"
#include "render/Textures.h"

using TolvarInteractive::Ludora::CompletePlayerRecords;
using TolvarInteractive::Ludora::FadeToScene;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::SoundType;

namespace {
constexpr int kSplashFrameRate = 60;
}  // namespace

void LUD_SplashScreen::Start() {
  engine::Time::SetTargetFrameRate(kSplashFrameRate);
  GameManager& gm = GameManager::Instance();
  gm.OnGameInitialized.Add(this, &LUD_SplashScreen::OnGameInitialized);
  gm.InitializeGame();
  if (gm.IsSFXControllerAvailable()) LUD_SFXController::Instance()->PlaySingleSFX(SoundType::GameSplash);
  // The main menu's pictures are decoded while the splash shows, not on the frame that opens it.
  render::PrefetchTextures(render::ScenePictures("MainMenu"));
}

void LUD_SplashScreen::OnDestroy() {
  // Only matters if the scene goes before the session ever notified us.
  GameManager::Instance().OnGameInitialized.Remove(this, &LUD_SplashScreen::OnGameInitialized);
}

void LUD_SplashScreen::OnGameInitialized() {
  GameManager& gm = GameManager::Instance();
  if (gm.IsSFXControllerAvailable()) LUD_SFXController::Instance()->LoadDefaultVolumes();
  StartCoroutine(WaitThenLoad());
  gm.OnGameInitialized.Remove(this, &LUD_SplashScreen::OnGameInitialized);
  CompletePlayerRecords(LUDSettings::GetTotalPlayers());  // writes the save file, in every case
}

engine::Routine LUD_SplashScreen::WaitThenLoad() {
  co_await engine::WaitForSecondsRealtime(WaitTime);
  LoadNextScene();
}

void LUD_SplashScreen::LoadNextScene() {
  GameManager::Instance().SessionStartScene = Scenes::SplashScreen;
  FadeToScene(NextScene, FadeDuration);
}
