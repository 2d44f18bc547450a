// Helpers for the menu screens' tests: the shipped scene files as JSON to adjust, the
// save record prepared before a screen opens, and the save file as it is on disk.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "gameplay/session/GameManager.h"
#include "native/Alerts.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "ui/Button.h"

namespace menus_test {

using engine::Json;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::PlayerData;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;

// A shipped file under assets/ (scenes/X.json, Resources/Y.json) as JSON.
inline Json ShippedJson(const std::string& relative) {
  std::ifstream in(std::string(TROOPER_ASSETS_DIR) + "/" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  return Json::parse(ss.str());
}

class MenuTest : public testing_support::WorldTest {
 protected:
  // The save file loaded into a fresh record (as the first screen of a run does), ready
  // to be adjusted before a screen opens.
  SaveData& Save() {
    GameManager::Instance().InitializeGame();
    return *SaveData::Instance();
  }

  // Writes `scene` as scene file `name`, loads it and runs its first frame.
  void Open(const std::string& name, const Json& scene) {
    WriteScene(name, scene.dump());
    world->LoadScene(name);
    Frame();
  }

  engine::GameObject* Find(std::string_view path) { return world->activeScene().Find(path); }
  bool Shown(std::string_view path) {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  bool Interactable(std::string_view path) {
    engine::GameObject* o = Find(path);
    ui::Button* b = o ? o->GetComponent<ui::Button>() : nullptr;
    return b && b->IsInteractable();
  }

  // The save file on disk (after any pending background write).
  Json SavedFile() {
    std::optional<std::string> text = engine::Files::ReadAll(LUD_SaveLoad::GetSavePath());
    if (!text) {
      ADD_FAILURE() << "no save file";
      return Json::object();
    }
    return Json::parse(*text);
  }
  std::vector<bool> SavedUnlocks() {
    std::vector<bool> out;
    const Json file = SavedFile();
    for (const auto& p : file["PlayersData"]) out.push_back(p["isUnlocked"].get<bool>());
    return out;
  }

  // The alert on screen as "title | message", or "" when none is up.
  static std::string AlertShown() {
    const native::AlertDialog* a = native::Alerts::Current();
    return a ? a->title + " | " + a->message : "";
  }
};

}  // namespace menus_test
