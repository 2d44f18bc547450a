// A compact gameplay scene for the session tests: two levels, a survival level, two
// characters with their control groups, and the panels and texts of the screen.
// Tests adjust the JSON (Controller(scene)[...]) before building it.
#pragma once

#include <string>

#include "engine/Fields.h"
#include "engine/WorldFixture.h"
#include "engine/SceneFile.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"

namespace session_test {

using engine::Json;

inline Json Obj(const std::string& name, Json extra = Json::object()) {
  Json o = {{"name", name}};
  for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
  return o;
}
inline Json At(float x, float y, float z) { return {{"position", {x, y, z}}}; }
inline Json WithKids(Json kids) { return {{"children", std::move(kids)}}; }
inline Json Hidden() { return {{"active", false}}; }

inline Json TextObj(const std::string& name) {
  return Obj(name, {{"components", Json::array({{{"type", "Text"}}})}});
}
inline Json ImageObj(const std::string& name) {
  return Obj(name, {{"components", Json::array({{{"type", "Image"}}})}});
}

inline Json LevelObject(const std::string& name, float x) {
  return Obj(name, WithKids(Json::array({
                       Obj("Spawns", WithKids(Json::array({
                                         Obj("Start", At(x + 1, 2, 3)),
                                         Obj("Checkpoint1", At(x + 10, 0, 0)),
                                         Obj("Checkpoint2", At(x + 20, 0, 0)),
                                         Obj("Secondary", At(x - 5, 0, 0)),
                                     }))),
                       Obj("Item"),
                       Obj("ItemSpot", At(x + 7, 7, 7)),
                       Obj("Marker1"),
                       Obj("Marker2"),
                       Obj("Marker3"),
                   })));
}

inline Json LevelData(const std::string& p, int primary, int secondary, int objectives, bool timer, int minutes,
                      int seconds) {
  Json obj = Json::array();
  for (int i = 0; i < objectives; ++i)
    obj.push_back({{"Instruction", "Objective " + std::to_string(i + 1) + " of " + p},
                   {"ObjectiveMarker", p + "/Marker" + std::to_string(i + 1)}});
  return {
      {"LevelName", p},
      {"LevelObject", p},
      {"LevelBrief", "Brief of " + p},
      {"PrimaryPlayer",
       {{"PlayerIndex", primary},
        {"SpawnPoint", p + "/Spawns/Start"},
        {"ExtraSpawns", {p + "/Spawns/Checkpoint1", p + "/Spawns/Checkpoint2"}}}},
      {"EnableSecondaryPlayers", true},
      {"SecondaryPlayers", {{{"PlayerIndex", secondary}, {"SpawnPoint", p + "/Spawns/Secondary"}}}},
      {"Items", {{{"Item", p + "/Item"}, {"SpawnPoint", p + "/ItemSpot"}}}},
      {"Objectives", obj},
      {"EnableTimer", timer},
      {"Minutes", minutes},
      {"Seconds", seconds},
      {"EnableRewards", true},
      {"LevelRewards", {{{"RewardType", "Coins"}, {"RewardConditions", {{{"MinMaxTime", {0, 100}}, {"RewardAmount", 10}}}}}}},
  };
}

inline Json BaseScene() {
  Json ui = Json::array({
      Obj("PauseScreen"), Obj("LevelBrief", WithKids(Json::array({TextObj("BriefingText")}))),
      Obj("SettingsScreen"), Obj("LevelComplete"), Obj("LevelFailed"), Obj("GameComplete"),
      Obj("RewardsPanel", WithKids(Json::array({TextObj("CoinsText")}))),
      Obj("ReasonPanel", WithKids(Json::array({ImageObj("ReasonIcon"), TextObj("ReasonText")}))),
      Obj("GameTimer", WithKids(Json::array({TextObj("TimerText")}))),
      Obj("ObjectivePanel", WithKids(Json::array({TextObj("ObjectiveText")}))),
      Obj("Controls1", {{"components", Json::array({{{"type", "CanvasGroup"}}})}}),
      Obj("Controls2", {{"components", Json::array({{{"type", "CanvasGroup"}}})}}),
  });
  Json survival = LevelData("Survival", 0, 1, 3, true, 2, 5);
  survival["EnableSecondaryPlayers"] = false;
  Json controller = {
      {"type", "LUD_GameController"},
      {"StartLevel", 1},
      {"Interface",
       {{"PauseScreen", "UI/PauseScreen"},
        {"LevelBrief", "UI/LevelBrief"},
        {"SettingsScreen", "UI/SettingsScreen"},
        {"LevelComplete", "UI/LevelComplete"},
        {"LevelFailed", "UI/LevelFailed"},
        {"GameComplete", "UI/GameComplete"},
        {"RewardsPanel", "UI/RewardsPanel"},
        {"RewardsText", {"UI/RewardsPanel/CoinsText"}},
        {"ReasonPanel", "UI/ReasonPanel"},
        {"ReasonIcon", "UI/ReasonPanel/ReasonIcon"},
        {"ReasonText", "UI/ReasonPanel/ReasonText"},
        {"GameTimer", "UI/GameTimer"},
        {"TimerText", "UI/GameTimer/TimerText"},
        {"BriefingText", "UI/LevelBrief/BriefingText"},
        {"ObjectiveText", "UI/ObjectivePanel/ObjectiveText"}}},
      {"DeactivateOnStart", true},
      {"Players",
       {{{"PlayerObject", "Soldier1"}, {"PlayerControls", "UI/Controls1"}},
        {{"PlayerObject", "Soldier2"}, {"PlayerControls", "UI/Controls2"}}}},
      {"EnableBriefing", true},
      {"Levels", {LevelData("Level1", 0, 1, 2, true, 1, 30), LevelData("Level2", 1, 0, 1, false, 0, 0)}},
      {"EnableSurvivalBriefing", true},
      {"SurvivalLevel", survival},
      {"EnableReason", true},
      {"Reasons", {{{"Icon", "Icons/TimeUp"}, {"Reason", "Time is up!"}}, {{"Icon", "Icons/Crash"}, {"Reason", "Crashed!"}}}},
      {"GameWinDelay", 1.0},
      {"GameLooseDelay", 2.0},
      {"BackGrounds", {"Bg0", "Bg1"}},
  };
  return {{"objects", Json::array({
                          Obj("GameController", {{"tag", "GameController"}, {"components", {controller}}}),
                          Obj("Bg0", Hidden()),
                          Obj("Bg1", Hidden()),
                          LevelObject("Level1", 0),
                          LevelObject("Level2", 100),
                          LevelObject("Survival", 50),
                          Obj("Soldier1", {{"tag", "Player"}}),
                          Obj("Soldier2", {{"tag", "Player"}}),
                          Obj("UI", WithKids(ui)),
                          Obj("Hooks", {{"components", Json::array({{{"type", "LUD_Demo"}}})}}),
                      })}};
}

inline Json& Controller(Json& scene) { return scene["objects"][0]["components"][0]; }

// Adds the shipped audio controller (its effects channel tells which sound played).
inline Json& WithSound(Json& scene) {
  scene["objects"].push_back({{"template", "Audio/SFXController"}});
  return scene;
}

// Builds scenes into a fresh world and runs the controller's setup.
// The real loading screen without its pictures and its opening wait: the session tests
// pass through it without depending on the menus' art.
inline constexpr const char* kBareLoadingScreen =
    R"({"objects": [{"name": "LoadingScreen", "components": [{"type": "LUD_LoadingScreen", "DelayTime": 0}]}]})";
// Seconds for a change through it: the leaving fade, the bar's fill (about 2.7 s), the
// reveal (the settings' fade speed, 0.35 s as shipped, plus 0.2 s), with room to spare.
inline constexpr double kThroughLoadingScreen = 6.0;

class SessionTest : public testing_support::WorldTest {
 protected:
  using GameManager = TolvarInteractive::Ludora::GameController::GameManager;

  SessionTest() { WriteScene("LoadingScreen", kBareLoadingScreen); }

  GameManager& gm() { return GameManager::Instance(); }

  // Builds `scene`, then runs one frame so that the controller's Start has run.
  LUD_GameController* Build(const Json& scene) {
    bool ok = engine::BuildScene(scene, world->activeScene(), "test scene");
    if (!ok)
      for (const auto& e : Errors()) ADD_FAILURE() << e;
    Frame();
    engine::GameObject* holder = world->FindWithTag("GameController");
    return holder ? holder->GetComponent<LUD_GameController>() : nullptr;
  }

  // Writes `scene` as the scene file `name`, loads it and runs its first frame.
  LUD_GameController* Load(const std::string& name, const Json& scene) {
    WriteScene(name, scene.dump());
    world->LoadScene(name);
    Frame();
    return CurrentController();
  }

  // The controller of the loaded scene (a new one after every scene change).
  LUD_GameController* CurrentController() {
    engine::GameObject* holder = world->FindWithTag("GameController");
    return holder ? holder->GetComponent<LUD_GameController>() : nullptr;
  }

  engine::GameObject* Find(std::string_view path) { return world->activeScene().Find(path); }
  bool Shown(std::string_view path) {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }

  // Destroyed objects read as absent from the frame's end on.
  bool Gone(std::string_view path) { return Find(path) == nullptr; }
};

}  // namespace session_test
