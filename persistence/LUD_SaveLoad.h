// The save file "SavedGame.json" in the persistent data folder: the current SaveData as
// pretty-printed JSON (UTF-8, no byte-order mark) with a SHA-256 digest of its content.
// A file whose content no longer matches its digest, that is not JSON, or whose members
// have the wrong types is treated as modified: the progress is reset to the defaults.
// Writes are atomic (temporary file, flushed, renamed), so a crash mid-save leaves the
// previous file intact instead of a truncated one; they run on the background writer.
// A file that is not a regular file, or larger than 1 MiB, is not read and is reset; a
// reset keeps the first bad file as "SavedGame.json.bak".
#pragma once

#include <string>

namespace TolvarInteractive::Ludora {

class LUD_SaveLoad {
 public:
  static std::string GetSavePath();
  // The pretty-printed JSON of SaveData::Instance()->SaveObjectCreator(): what is digested.
  static std::string SaveObjectJSON();
  // SHA-256 of the UTF-8 text, 64 lowercase hexadecimal digits.
  static std::string HashGenerator(const std::string& saveContent);
  static void SaveProgress();
  static void LoadProgress();
  static void DeleteProgress();
};

}  // namespace TolvarInteractive::Ludora
