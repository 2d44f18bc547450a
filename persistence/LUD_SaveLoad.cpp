#include "persistence/LUD_SaveLoad.h"

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Crypto.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "persistence/SaveData.h"

namespace TolvarInteractive::Ludora {

namespace {

// A real save is well under a kilobyte; anything near this bound is not ours.
constexpr std::size_t kSaveFileLimit = 1 * engine::Files::kMiB;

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

// Before a reset replaces the save file, the file is kept beside it as "<name>.bak", so a
// reset never destroys the only copy of a player's progress (a damaged file can often be
// mended by hand). Only the first bad file is kept: a game that resets at every start
// (a file it cannot read, a bug in a later build) would otherwise replace the backup of
// real progress with the default save it wrote itself one start earlier.
void KeepBadFileOnce(const std::string& path) {
  const std::string backup = path + ".bak";
  // Only a regular file can hold progress; a FIFO, a device or a link is simply replaced.
  if (!engine::Files::IsRegularFile(path) || engine::Files::Exists(backup)) return;
  std::string error;
  if (engine::Files::Rename(path, backup, &error))
    engine::Log::Info("The replaced save file is kept as " + backup);
  else
    engine::Log::Warning("The replaced save file could not be kept: " + error);
}

}  // namespace

std::string LUD_SaveLoad::GetSavePath() {
  return engine::Files::Join(engine::Application::persistentDataPath(), "SavedGame.json");
}

std::string LUD_SaveLoad::SaveObjectJSON() { return RecordText(SaveData::Instance()->SaveObjectCreator()); }

std::string LUD_SaveLoad::HashGenerator(const std::string& saveContent) {
  // std::string already holds UTF-8 bytes.
  return engine::Crypto::Sha256Hex(saveContent);
}

void LUD_SaveLoad::SaveProgress() {
  SaveData& current = *SaveData::Instance();
  current.hashOfSaveData = HashGenerator(SaveObjectJSON());
  // The bytes are made here; the disk work (two flushes) is the background writer's, so a
  // save never stalls a frame. Reads of the file wait for it (engine::Files).
  engine::BackgroundWriter::Submit(GetSavePath(), RecordText(current));
}

void LUD_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  if (!engine::Files::Exists(path)) {
    engine::Log::Info("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }
  std::string why;
  std::optional<std::string> text = engine::Files::ReadAll(path, kSaveFileLimit, &why);
  bool readable = text && ReadInto(*text, *SaveData::Instance());
  if (!text) engine::Log::Warning("Save file could not be read (" + why + "): " + path);
  if (!readable || HashGenerator(SaveObjectJSON()) != SaveData::Instance()->hashOfSaveData) {
    SaveData::Instance() = std::make_shared<SaveData>();
    KeepBadFileOnce(path);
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
