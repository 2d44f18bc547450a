// The player's best figures per level (stars, flips), in a file of the game's own beside
// the save file: "BestRecords.json" in the persistent data folder. The save file's format
// stays as it is (a new member there would change its digest and reset the progress).
//
// The file is read on first use, within a size bound and a nesting check. A file that
// cannot be read as records (not JSON, too deep, wrong types, too large) is moved aside
// as "BestRecords.json.damaged" and the records start empty; the save file is never
// touched. Every improvement goes at once to the background writer (atomic, off the frame).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TolvarInteractive::Ludora {

struct LevelBest {
  int32_t Level = 0;
  int32_t Stars = 0;
  int32_t Flips = 0;

  template <class V>
  void VisitFields(V& v) {
    v("Level", Level);
    v("Stars", Stars);
    v("Flips", Flips);
  }
};

class BestRecords {
 public:
  std::vector<LevelBest> Levels;

  template <class V>
  void VisitFields(V& v) {
    v("Levels", Levels);
  }

  // The current world's records, loaded from the file on first use there.
  static BestRecords& Instance();
  static std::string GetPath();
  // Reads `text` as records; nothing when it is not a well-formed record file.
  static std::optional<BestRecords> Parse(const std::string& text, std::string* error = nullptr);

  // (Re)reads the file; a damaged file is moved aside and the records start empty.
  void Load();
  // The best so far of `level` (zeros when never won).
  LevelBest Best(int32_t level) const;
  // Keeps the better of each figure for `level` and writes the file when one improved.
  // True when a figure improved.
  bool Record(int32_t level, int32_t stars, int32_t flips);
  std::string Text() const;
};

}  // namespace TolvarInteractive::Ludora
