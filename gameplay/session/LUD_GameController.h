// The gameplay scene's controller (on the object tagged "GameController").
//
// When the scene starts it picks the current level and character from the session
// record, places the characters and the level's items at their spawn points, activates
// the level and starts its objectives and clock. Because every checkpoint hop reloads
// the scene, this setup runs again on each hop; GameManager's checkpoint counters carry
// the progress across.
//
// Setup order (Start): background, session and controller lookup, InitializeScene,
// InitializeLevel, InitializePlayers, SpawnPlayers, mode, level activation, the
// scene-load report, then the briefing is closed except on the first start of level 1.
//
// Then the level runs: objectives one after another, the clock ticking once a scaled
// second ("GameTimer"), and the outcome judged by CheckLevelStatus, which GameManager
// calls for every completed objective and for a loss. The end-of-level sequence gives
// the rewards, unlocks the next level, opens the panels and nearly freezes the scene;
// the panels' buttons then change the scene through the screen fader, once per scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Methods.h"
#include "gameplay/session/GameControllerRecords.h"

class LUD_GameController : public engine::Component {
  ENGINE_COMPONENT(LUD_GameController)
 public:
  using Scenes = TolvarInteractive::Shared::Scenes;
  using GameMode = TolvarInteractive::Shared::GameMode;
  using LevelData = TolvarInteractive::Ludora::GameController::LevelData;
  using PlayerAttributes = TolvarInteractive::Ludora::GameController::PlayerAttributes;
  using GamePlayUI = TolvarInteractive::Ludora::GameController::GamePlayUI;
  using GameOverReason = TolvarInteractive::Ludora::GameController::GameOverReason;
  using ObjectRef = TolvarInteractive::Ludora::GameController::ObjectRef;

  // Designer values (scene file) and the state of the running level, in this order.
  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::GamePlay;
  bool EnableLoadingScreen = false;
  GameMode ModeType = GameMode::LevelMode;
  int32_t StartLevel = 1;
  bool DebugStartPlayer = false;
  int32_t StartPlayer = 1;
  int32_t LevelTime = 0;
  int32_t TotalObjectives = 0;
  int32_t CompletedObjectives = 0;
  int32_t RemainingObjectives = 0;
  GamePlayUI Interface;
  bool DeactivateOnStart = false;
  std::vector<PlayerAttributes> Players;
  bool EnableBriefing = false;
  std::vector<LevelData> Levels;
  bool EnableSurvivalBriefing = false;
  LevelData SurvivalLevel;
  bool EnableReason = false;
  std::vector<GameOverReason> Reasons;
  float GameWinDelay = 1.0f;
  float GameLooseDelay = 1.0f;
  float FadeDuration = 0.5f;
  int32_t PlayableLevels = 10;
  int32_t currentLevel = 1;
  int32_t currentPlayer = 1;
  int32_t minutes = 0;
  int32_t seconds = 0;
  std::string currentTime;
  int32_t Rewardamount = 0;
  int32_t ObjectiveMarkerCount = 0;
  ObjectRef MainPlayer;
  Scenes CurrentScene = Scenes::GamePlay;
  bool StartLoadNextScene = false;
  bool BackFlipCheck = false;
  bool FrontFlipCheck = false;
  std::vector<ObjectRef> BackGrounds;
  std::vector<ObjectRef> Demo;
  ObjectRef LeftButton;
  ObjectRef RightButton;
  int32_t TutorialCounter = 0;
  int32_t reward = 0;
  float TimePerct = 0;
  // Designer values beyond the record: a retry that reloads the gameplay scene straight
  // through the fader with fades of QuickRetryFade seconds and leaves the briefing closed,
  // so a failed hop is played again at once. Off, a retry loads as any level start does.
  bool QuickRetry = false;
  float QuickRetryFade = 0.15f;
  // The briefing opens on a fresh start of the levels up to this one (not on a checkpoint
  // hop or a quick retry), so that a later level's new piece is explained where it is met.
  // 1 opens it on level 1 only.
  int32_t BriefedLevels = 1;
  // The checkpoint hop's reload is hidden by a flash of this colour: HopCoverSeconds to
  // cover the screen, HopRevealSeconds to clear it (real time; the menus' fade is far
  // longer, and the landing's payoff has already played during the wait before it).
  engine::Color HopFlashColor{1, 1, 1, 1};
  float HopCoverSeconds = 0.08f;
  float HopRevealSeconds = 0.2f;
  // Shown beside retry on the failed panel when the lost try had reached a checkpoint and
  // has not continued yet: it starts the next try there (LoadFromCheckpoint).
  ObjectRef ContinueButton;
  int32_t ContinuesPerTry = 1;

  void Awake() override;
  void Start() override;

  // Characters.
  void SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer);
  void ActivatePlayer(int PlayerIndex);
  void DeactivatePlayer(int PlayerIndex, bool isActive);
  void SwitchControls();
  // Gives `Object` the world position and rotation of `Position`.
  void SetObjectPosition(engine::GameObject* Object, engine::GameObject* Position);
  // Closes the briefing and lets the level run.
  void HideLevelBrief();

  // Objectives, clock and outcome.
  void ActivateObjective();
  void ObjectiveInstruction();
  // One tick of the level clock (the repeating call "GameTimer").
  void GameTimer();
  // Judges the level after a completed objective or a loss (GameManager calls it).
  void CheckLevelStatus(int ReasonIndex);
  void SetGameOverReason(int reasonIndex);
  // The end-of-level sequence: panels after the win or loss delay, then a near freeze.
  engine::Routine LevelStatusVerified();
  // Once the level's end sequence has begun (won or lost), the outcome is settled: later
  // completions, losses and hops of this scene are ignored.
  bool LevelEnded() const { return endBegun_; }
  // Unlocks the next level when the current one is the furthest reached; writes the save.
  void UpdateLevel();
  void GiveRewards();
  // After the time rewards of a won level: coins for its stars and flips.
  void GiveSkillBonus();
  // The amount of reward `index` for the share of time left (percent, 100 without a limit).
  int CalculateRewardAmount(int index);
  void SaveRewards(TolvarInteractive::Shared::CurrencyTypes RewardType, int rewardAmount);
  // True unless the session plays levels.
  static bool IsSurvivalMode();
  void ButtonPressedSFX();

  // Pause and settings.
  void PauseGame();
  void ResumeGame();
  void OpenSettings();
  void CloseSettings();

  // Scene changes, each through the fader and at most once per scene.
  void LoadCurrentLevel();   // retry
  void LoadNextLevel();      // the next level, or back when there is none
  void LoadPreviousLevel();  // back to the menus
  // Checkpoint hop: restarts the scene at the next checkpoint, or after the last one
  // completes the objective.
  void LoadThisLevel();
  // After a loss: the level again from the checkpoint last reached, with the clock it had
  // there. Once per try of the level (ContinuesPerTry); nothing when not offered.
  void LoadFromCheckpoint();
  // Whether the failed panel offers LoadFromCheckpoint now.
  bool CanContinueFromCheckpoint() const;

  // Tutorial pages of the briefing panel.
  void ShowTutorial();
  void TutorialView(int value);
  void TutorialHandle(int Value);

  // The level being played (Levels[currentLevel - 1]); null when out of range.
  LevelData* CurrentLevelData();
  // The record in play, whose clock runs: the survival level in survival mode, else the
  // current one.
  const LevelData* ClockLevel();
  // The clock as shown, "{0:00}:{1:00}": "01:30", "00:-01".
  static std::string FormatTime(int minutes, int seconds);

  template <class V>
  void VisitFields(V& v) {
    v("PreviousScene", PreviousScene);
    v("NextScene", NextScene);
    v("EnableLoadingScreen", EnableLoadingScreen);
    v("ModeType", ModeType);
    v("StartLevel", StartLevel);
    v("DebugStartPlayer", DebugStartPlayer);
    v("StartPlayer", StartPlayer);
    v("LevelTime", LevelTime);
    v("TotalObjectives", TotalObjectives);
    v("CompletedObjectives", CompletedObjectives);
    v("RemainingObjectives", RemainingObjectives);
    v("Interface", Interface);
    v("DeactivateOnStart", DeactivateOnStart);
    v("Players", Players);
    v("EnableBriefing", EnableBriefing);
    v("Levels", Levels);
    v("EnableSurvivalBriefing", EnableSurvivalBriefing);
    v("SurvivalLevel", SurvivalLevel);
    v("EnableReason", EnableReason);
    v("Reasons", Reasons);
    v("GameWinDelay", GameWinDelay);
    v("GameLooseDelay", GameLooseDelay);
    v("FadeDuration", FadeDuration);
    v("PlayableLevels", PlayableLevels);
    v("currentLevel", currentLevel);
    v("currentPlayer", currentPlayer);
    v("minutes", minutes);
    v("seconds", seconds);
    v("currentTime", currentTime);
    v("Rewardamount", Rewardamount);
    v("ObjectiveMarkerCount", ObjectiveMarkerCount);
    v("MainPlayer", MainPlayer);
    v("CurrentScene", CurrentScene);
    v("StartLoadNextScene", StartLoadNextScene);
    v("BackFlipCheck", BackFlipCheck);
    v("FrontFlipCheck", FrontFlipCheck);
    v("BackGrounds", BackGrounds);
    v("Demo", Demo);
    v("LeftButton", LeftButton);
    v("RightButton", RightButton);
    v("TutorialCounter", TutorialCounter);
    v("reward", reward);
    v("TimePerct", TimePerct);
    v("QuickRetry", QuickRetry);
    v("QuickRetryFade", QuickRetryFade);
    v("BriefedLevels", BriefedLevels);
    v("HopFlashColor", HopFlashColor);
    v("HopCoverSeconds", HopCoverSeconds);
    v("HopRevealSeconds", HopRevealSeconds);
    v("ContinueButton", ContinueButton);
    v("ContinuesPerTry", ContinuesPerTry);
  }

  static void VisitMethods(engine::MethodTable<LUD_GameController>& m) {
    m("HideLevelBrief", &LUD_GameController::HideLevelBrief);
    m("PauseGame", &LUD_GameController::PauseGame);
    m("ResumeGame", &LUD_GameController::ResumeGame);
    m("OpenSettings", &LUD_GameController::OpenSettings);
    m("CloseSettings", &LUD_GameController::CloseSettings);
    m("LoadCurrentLevel", &LUD_GameController::LoadCurrentLevel);
    m("LoadNextLevel", &LUD_GameController::LoadNextLevel);
    m("LoadPreviousLevel", &LUD_GameController::LoadPreviousLevel);
    m("LoadThisLevel", &LUD_GameController::LoadThisLevel);
    m("LoadFromCheckpoint", &LUD_GameController::LoadFromCheckpoint);
    m("ShowTutorial", &LUD_GameController::ShowTutorial);
    m("TutorialView", &LUD_GameController::TutorialView);
    m("CheckLevelStatus", &LUD_GameController::CheckLevelStatus);
  }

 private:
  bool endBegun_ = false;
  bool endLost_ = false;
  // The state a closed pause, settings or briefing returns to: a lost try stays lost.
  TolvarInteractive::Shared::GameState PlayState() const;
  // Whether a level's end panel is on screen.
  bool EndPanelShown() const;

  // Setup steps, in the order Start runs them.
  void ShowBackGround();
  void InitializeScene();
  // False when the level cannot be set up (no levels).
  bool InitializeLevel();
  void InitializePlayers();
  void SpawnPlayers();
  void SetupCurrentLevel();
  void ActivateCurrentLevel();
  void ActivateSurvivalMode();
  // Objective counts and clock of `level`.
  void StartLevelCountsAndClock(const LevelData& level);
  void PlaceItems(const LevelData& level);

  // Scene changes: the guarded start (false when one has already begun), the fader
  // chain to `target` (through the loading screen when asked), the counters' reset.
  bool BeginSceneChange();
  void FadeToScene(const std::string& sceneName, float fadeDuration);
  void ChangeScene(Scenes target, bool throughLoadingScreen);
  static void ResetCheckpoints();
  // The flash that hides a reload of the gameplay scene within one try.
  void FlashToScene(const std::string& sceneName);
};
