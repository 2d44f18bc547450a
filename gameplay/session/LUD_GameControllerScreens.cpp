// The gameplay screen's controls: pause, settings, the tutorial pages of the briefing,
// and the scene changes behind the screen fader (each at most once per scene).
#include <string>

#include "audio/LUD_SFXController.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "fader/ScreenFader.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "mediation/AdsManager.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Vantrel::AdsManager;

namespace {

// Pause, settings and briefing slow the game almost to a stop (never to 0).
constexpr float kPausedTimeScale = 0.00001f;

void PauseMusic() {
  if (GameManager::Instance().IsSFXControllerAvailable()) LUD_SFXController::Instance()->PauseMusicLoop();
}
void ResumeMusic() {
  if (GameManager::Instance().IsSFXControllerAvailable()) LUD_SFXController::Instance()->ResumMusicLoop();
}

}  // namespace

void LUD_GameController::PauseGame() {
  ButtonPressedSFX();
  if (!GameManager::Instance().ReplayRun) {
    AdsManager::ShowAds(PlacementNames::PauseScreen);
    AdsManager::ShowBanner(PlacementNames::MainMenu);
  }
  GameManager::Instance().CurrentGameState = GameState::GamePaused;
  SetShown(Interface.PauseScreen, true);
  PauseMusic();
  engine::Time::SetTimeScale(kPausedTimeScale);
}

void LUD_GameController::ResumeGame() {
  engine::Time::SetTimeScale(1.0f);
  ButtonPressedSFX();
  AdsManager::HideBanner();
  GameManager::Instance().CurrentGameState = PlayState();
  ResumeMusic();
  SetShown(Interface.PauseScreen, false);
}

void LUD_GameController::OpenSettings() {
  ButtonPressedSFX();
  GameManager::Instance().CurrentGameState = GameState::GamePaused;
  SetShown(Interface.SettingsScreen, true);
  PauseMusic();
  engine::Time::SetTimeScale(kPausedTimeScale);
}

void LUD_GameController::CloseSettings() {
  engine::Time::SetTimeScale(1.0f);
  ButtonPressedSFX();
  GameManager::Instance().CurrentGameState = PlayState();
  ResumeMusic();
  SetShown(Interface.SettingsScreen, false);
}

// ---- scene changes ------------------------------------------------------------------

void LUD_GameController::ResetCheckpoints() {
  GameManager& gm = GameManager::Instance();
  gm.ExtraSpawnCount = 0;
  gm.FirstStartCheck = false;
  // Every scene change but a hop or a continue ends the try of the level.
  gm.ContinuesUsed = 0;
  gm.ContinueStart = false;
}

// The first caller claims the change and gets true; while StartLoadNextScene is set, others get
// false and must start no fade, so a double press loads one scene.
bool LUD_GameController::BeginSceneChange() {
  if (StartLoadNextScene) return false;
  // A pending end-of-level sequence is abandoned with the scene.
  StopAllCoroutines();
  // Pause, settings and the end-of-level sequence leave time nearly stopped, and the next scene
  // must not begin that way.
  engine::Time::SetTimeScale(1.0f);
  ButtonPressedSFX();
  StartLoadNextScene = true;
  return true;
}

void LUD_GameController::FadeToScene(const std::string& sceneName, float fadeDuration) {
  fader::ScreenFader::Get().FadeToBlack(fadeDuration).LoadScene(sceneName).FadeBack(fadeDuration);
}

void LUD_GameController::ChangeScene(Scenes target, bool throughLoadingScreen) {
  if (throughLoadingScreen) {
    // Stored before the fade starts, because NextSceneLoader reads it as soon as the loading
    // screen runs.
    GameManager::Instance().NextSceneToLoad = target;
    FadeToScene(std::string(engine::ToName(Scenes::LoadingScreen)), FadeDuration);
  } else {
    FadeToScene(std::string(engine::ToName(target)), FadeDuration);
  }
}

void LUD_GameController::LoadCurrentLevel() {
  if (BeginSceneChange()) {
    if (QuickRetry) {
      // The scene is already loaded once: the loading screen would only add its waits.
      GameManager::Instance().QuickRetryStart = true;
      FadeToScene(engine::World::Get().activeScene().name(), QuickRetryFade);
    } else if (EnableLoadingScreen) {
      ChangeScene(CurrentScene, true);
    } else {
      FadeToScene(engine::World::Get().activeScene().name(), FadeDuration);
    }
  }
  // Runs even if a change was already under way, so a retry pressed during a checkpoint hop's fade
  // drops the hop's flag.
  ResetCheckpoints();
}

void LUD_GameController::LoadNextLevel() {
  if (BeginSceneChange()) {
    GameManager& gm = GameManager::Instance();
    // BuildsCourseCopy builds every course while this is GamePlay; another value lets it keep to
    // the session's course.
    gm.SessionStartScene = Scenes::LoadingScreen;
    const bool noNextLevel = gm.CurrentGameMode == GameMode::SurvivalMode ||
                             (gm.CurrentGameMode == GameMode::LevelMode && currentLevel == PlayableLevels);
    if (noNextLevel) {
      ChangeScene(PreviousScene, EnableLoadingScreen);
    } else {
      // Raised before the next scene is read, since BuildsCourseCopy picks the course by
      // CurrentLevel.
      ++gm.CurrentLevel;
      ChangeScene(NextScene, EnableLoadingScreen);
    }
  }
  ResetCheckpoints();
}

void LUD_GameController::LoadPreviousLevel() {
  if (BeginSceneChange()) ChangeScene(PreviousScene, EnableLoadingScreen);
  ResetCheckpoints();
}

void LUD_GameController::LoadThisLevel() {
  GameManager& gm = GameManager::Instance();
  const LevelData* level = CurrentLevelData();
  const int checkpoints = level ? static_cast<int>(level->PrimaryPlayer.ExtraSpawns.size()) : 0;
  if (endBegun_) {
    // A landing's hop still due after the try was lost or won: the outcome stands.
    engine::Log::Info("The level has already ended; no checkpoint hop");
    return;
  }
  if (gm.ExtraSpawnCount == checkpoints) {
    // Past the last checkpoint: this landing completes the objective.
    ResetCheckpoints();
    gm.ObjectiveComplete();
    return;
  }
  if (StartLoadNextScene) return;
  gm.FirstStartCheck = true;
  BeginSceneChange();
  FlashToScene(engine::World::Get().activeScene().name());
}

void LUD_GameController::FlashToScene(const std::string& sceneName) {
  fader::ScreenFader& fader = fader::ScreenFader::Get();
  const engine::Color usual = fader.color;
  fader.Tint(HopFlashColor).FadeToBlack(HopCoverSeconds).LoadScene(sceneName).FadeBack(HopRevealSeconds).Tint(usual);
}

bool LUD_GameController::CanContinueFromCheckpoint() const {
  const GameManager& gm = GameManager::Instance();
  return gm.CurrentGameMode == GameMode::LevelMode && gm.CurrentGameState == GameState::GameLoose &&
         gm.ExtraSpawnCount > 0 && gm.ContinuesUsed < ContinuesPerTry && !StartLoadNextScene;
}

void LUD_GameController::LoadFromCheckpoint() {
  if (!CanContinueFromCheckpoint()) return;
  GameManager& gm = GameManager::Instance();
  ++gm.ContinuesUsed;
  // The spawn takes the checkpoint at ExtraSpawnCount and moves past it: one step back
  // puts the soldier on the one he had reached.
  --gm.ExtraSpawnCount;
  gm.FirstStartCheck = true;
  gm.ContinueStart = true;
  BeginSceneChange();
  FlashToScene(engine::World::Get().activeScene().name());
}

// ---- tutorial pages -----------------------------------------------------------------

void LUD_GameController::ShowTutorial() {
  ButtonPressedSFX();
  SetShown(Interface.LevelBrief, true);
  // Reading the briefing again costs no time: the clock stands until it is closed
  // (HideLevelBrief resumes it). The game itself is not slowed.
  GameManager& gm = GameManager::Instance();
  if (gm.CurrentGameState == GameState::GameResumed) gm.PauseTimer();
}

// Relies on steps of one page, since the buttons change only near the ends: page 1 brings back the
// left button that page 0 hid, and page 3 the right one that page 4 hid. Page 2 leaves both as
// they are.
void LUD_GameController::TutorialView(int value) {
  TutorialCounter += value;
  switch (TutorialCounter) {
    case 0: SetShown(LeftButton, false); break;
    case 1: SetShown(LeftButton, true); break;
    case 2: break;
    case 3: SetShown(RightButton, true); break;
    case 4: SetShown(RightButton, false); break;
    default: return;  // beyond the pages: nothing is shown
  }
  TutorialHandle(TutorialCounter);
}

// A Value outside Demo matches no page and hides them all.
void LUD_GameController::TutorialHandle(int Value) {
  for (int i = 0; i < static_cast<int>(Demo.size()); ++i) SetShown(Demo[i], i == Value);
}
