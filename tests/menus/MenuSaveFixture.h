// A world for the splash and main-menu tests: the save file written before the scene
// opens (as an earlier run would have left it), read back from disk afterwards, stand-in
// scenes for the screens that follow, and the framework's log switched on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SharedUtils.h"
#include "engine/BackgroundWriter.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/WorldFixture.h"
#include "gameplay/session/GameManager.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

namespace menus_test {

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::PlayerData;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;

class MenuWorldTest : public testing_support::WorldTest {
 protected:
  MenuWorldTest() {
    TolvarInteractive::Shared::SharedUtils::EnableLogs() = true;
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
    // The screens after this one, reduced to a marker each.
    for (const char* name : {"LevelSelection", "GamePlay", "LoadingScreen"})
      WriteScene(name, std::string(R"({"objects": [{"name": ")") + name + R"(Marker"}]})");
  }

  GameManager& gm() { return GameManager::Instance(); }

  // Writes a save file, with a valid digest, of the defaults changed by `edit`.
  void WriteSave(const std::function<void(SaveData&)>& edit) {
    auto record = std::make_shared<SaveData>();
    edit(*record);
    SaveData::Instance() = record;
    LUD_SaveLoad::SaveProgress();
    engine::BackgroundWriter::Flush();
    SaveData::Instance() = std::make_shared<SaveData>();
  }

  // The save file as it is on disk now.
  engine::Json SavedFile() {
    engine::BackgroundWriter::Flush();
    std::optional<std::string> text = engine::Files::ReadAll(LUD_SaveLoad::GetSavePath(), 1 << 20, nullptr);
    if (!text) return {};
    return engine::ParseJson(*text).value_or(engine::Json());
  }

  // The framework's log lines with this text.
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : engine::Log::Captured())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }

  engine::GameObject* Find(std::string_view path) { return world->activeScene().Find(path); }
  bool Shown(std::string_view path) {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }

  std::vector<std::string> scenes;
};

inline std::vector<bool> Unlocks(const std::vector<PlayerData>& records) {
  std::vector<bool> out;
  for (const auto& r : records) out.push_back(r.isUnlocked);
  return out;
}

}  // namespace menus_test
