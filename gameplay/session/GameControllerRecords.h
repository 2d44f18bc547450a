// Designer records of the gameplay scene: levels, spawns, items, objectives, characters,
// the screen's panels and texts, rewards and loss reasons.
//
// Positions in the scene ("spawn points") are references to scene objects: their world
// position and rotation are what is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ActionList.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace TolvarInteractive::Ludora::GameController {

using ObjectRef = engine::Ref<engine::GameObject>;

// A character placed at a spawn point; the level's checkpoints are the ExtraSpawns.
struct PlayerSpawn {
  int32_t PlayerIndex = 0;  // into the controller's Players, from 0
  ObjectRef SpawnPoint;
  std::vector<ObjectRef> ExtraSpawns;

  template <class V>
  void VisitFields(V& v) {
    v("PlayerIndex", PlayerIndex);
    v("SpawnPoint", SpawnPoint);
    v("ExtraSpawns", ExtraSpawns);
  }
};

struct ItemSpawner {
  ObjectRef Item;
  ObjectRef SpawnPoint;

  template <class V>
  void VisitFields(V& v) {
    v("Item", Item);
    v("SpawnPoint", SpawnPoint);
  }
};

struct ObjectivesInfo {
  std::string Instruction;
  ObjectRef ObjectiveMarker;  // optional
  engine::ActionList OnObjectiveComplete;

  template <class V>
  void VisitFields(V& v) {
    v("Instruction", Instruction);
    v("ObjectiveMarker", ObjectiveMarker);
    v("OnObjectiveComplete", OnObjectiveComplete);
  }
};

// The amount given when the time percentage lies in [MinMaxTime.x, MinMaxTime.y].
struct RewardInfo {
  engine::Vec2 MinMaxTime{0, 0};
  int32_t RewardAmount = 0;

  template <class V>
  void VisitFields(V& v) {
    v("MinMaxTime", MinMaxTime);
    v("RewardAmount", RewardAmount);
  }
};

struct RewardData {
  Shared::CurrencyTypes RewardType = Shared::CurrencyTypes::Coins;
  std::vector<RewardInfo> RewardConditions;

  template <class V>
  void VisitFields(V& v) {
    v("RewardType", RewardType);
    v("RewardConditions", RewardConditions);
  }
};

struct GameOverReason {
  std::string Icon;  // resource path of a picture
  std::string Reason;

  template <class V>
  void VisitFields(V& v) {
    v("Icon", Icon);
    v("Reason", Reason);
  }
};

struct LevelData {
  std::string LevelName;
  ObjectRef LevelObject;
  std::string LevelBrief;
  PlayerSpawn PrimaryPlayer;
  bool EnableSecondaryPlayers = false;
  std::vector<PlayerSpawn> SecondaryPlayers;
  std::vector<ItemSpawner> Items;
  std::vector<ObjectivesInfo> Objectives;
  bool EnableTimer = false;
  int32_t Minutes = 0;
  int32_t Seconds = 0;
  bool EnableRewards = false;
  std::vector<RewardData> LevelRewards;
  // A designer value beyond the record: how far either side of upright (the landing rules'
  // lean) a landing on this level's pads counts.
  float LandingWindow = 25;

  template <class V>
  void VisitFields(V& v) {
    v("LevelName", LevelName);
    v("LevelObject", LevelObject);
    v("LevelBrief", LevelBrief);
    v("PrimaryPlayer", PrimaryPlayer);
    v("EnableSecondaryPlayers", EnableSecondaryPlayers);
    v("SecondaryPlayers", SecondaryPlayers);
    v("Items", Items);
    v("Objectives", Objectives);
    v("EnableTimer", EnableTimer);
    v("Minutes", Minutes);
    v("Seconds", Seconds);
    v("EnableRewards", EnableRewards);
    v("LevelRewards", LevelRewards);
    v("LandingWindow", LandingWindow);
  }
};

struct PlayerAttributes {
  ObjectRef PlayerObject;
  engine::Ref<ui::CanvasGroup> PlayerControls;  // the character's on-screen buttons

  template <class V>
  void VisitFields(V& v) {
    v("PlayerObject", PlayerObject);
    v("PlayerControls", PlayerControls);
  }
};

struct GamePlayUI {
  ObjectRef PauseScreen;
  ObjectRef LevelBrief;
  ObjectRef SettingsScreen;
  ObjectRef LevelComplete;
  ObjectRef LevelFailed;
  ObjectRef GameComplete;
  ObjectRef RewardsPanel;
  std::vector<engine::Ref<ui::Text>> RewardsText;
  ObjectRef ReasonPanel;
  engine::Ref<ui::Image> ReasonIcon;
  engine::Ref<ui::Text> ReasonText;
  ObjectRef GameTimer;
  engine::Ref<ui::Text> TimerText;
  engine::Ref<ui::Text> BriefingText;
  engine::Ref<ui::Text> ObjectiveText;

  template <class V>
  void VisitFields(V& v) {
    v("PauseScreen", PauseScreen);
    v("LevelBrief", LevelBrief);
    v("SettingsScreen", SettingsScreen);
    v("LevelComplete", LevelComplete);
    v("LevelFailed", LevelFailed);
    v("GameComplete", GameComplete);
    v("RewardsPanel", RewardsPanel);
    v("RewardsText", RewardsText);
    v("ReasonPanel", ReasonPanel);
    v("ReasonIcon", ReasonIcon);
    v("ReasonText", ReasonText);
    v("GameTimer", GameTimer);
    v("TimerText", TimerText);
    v("BriefingText", BriefingText);
    v("ObjectiveText", ObjectiveText);
  }
};

}  // namespace TolvarInteractive::Ludora::GameController
