#include "persistence/LUD_SaveLoad.h"

#include "engine/Application.h"
#include "engine/Crypto.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "persistence/SaveData.h"

namespace TolvarInteractive::Ludora {

namespace {

std::string RecordText(const SaveData& record) { return engine::DumpPretty(engine::WriteRecord(record)); }

// Reads the file into the current record. False when the text is not JSON or a member
// has the wrong type: such a file is handled like a tampered one.
bool ReadInto(const std::string& text, SaveData& record) {
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json) {
    engine::Log::Warning("Save file is not valid JSON");
    return false;
  }
  engine::ReadContext ctx;
  if (!engine::ReadRecord(*json, record, ctx)) {
    for (const auto& e : ctx.errors) engine::Log::Warning("Save file: " + e);
    return false;
  }
  return true;
}

}  // namespace

std::string LUD_SaveLoad::GetSavePath() {
  return engine::Files::Join(engine::Application::persistentDataPath(), "SavedGame.json");
}

std::string LUD_SaveLoad::SaveObjectJSON() { return RecordText(SaveData::Instance->SaveObjectCreator()); }

std::string LUD_SaveLoad::HashGenerator(const std::string& saveContent) {
  // std::string already holds UTF-8 bytes.
  return engine::Crypto::Sha256Hex(saveContent);
}

void LUD_SaveLoad::SaveProgress() {
  SaveData& current = *SaveData::Instance;
  current.hashOfSaveData = HashGenerator(SaveObjectJSON());
  engine::Files::WriteAtomic(GetSavePath(), RecordText(current));
}

void LUD_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  if (!engine::Files::Exists(path)) {
    engine::Log::Info("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }
  std::optional<std::string> text = engine::Files::ReadAll(path);
  bool readable = text && ReadInto(*text, *SaveData::Instance);
  if (!text) engine::Log::Warning("Save file could not be read: " + path);
  if (!readable || HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
    SaveData::Instance = std::make_shared<SaveData>();
    DeleteProgress();
    SaveProgress();
    engine::Log::Warning("Save file modification detected, Resetting your progress !");
  }
  engine::Log::Info("Game Load Successful --> " + path);
}

void LUD_SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

}  // namespace TolvarInteractive::Ludora
