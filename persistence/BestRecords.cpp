/*
 * Keeps the best stars and flips per level in a JSON file of their own. The first Instance() call
 * loads the file through Parse, which accepts or refuses it as a whole; a refused file is moved
 * aside and the list starts empty. Record raises the figures in memory and hands the new text to a
 * background writer.
 */
#include "persistence/BestRecords.h"

#include <algorithm>
#include <memory>

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace TolvarInteractive::Ludora {

namespace {

// Ten levels take a few hundred bytes; anything near this is not ours.
constexpr std::size_t kFileLimit = 256 * 1024;
// A level earns at most three stars.
constexpr int32_t kMostStars = 3;
// Records nest three levels deep (object, array, object).
constexpr int kDepthLimit = 8;

// The world's records; empty until the first Instance() reads the file.
struct LoadedBestRecords {
  std::unique_ptr<BestRecords> records;
};

// Moves a refused file out of the way so that the next write does not replace it. If the rename
// fails, the file stays where it is and a warning is logged.
void MoveAside(const std::string& path) {
  if (!engine::Files::IsRegularFile(path)) {
    engine::Files::Delete(path);
    return;
  }
  std::string error;
  const std::string aside = path + ".damaged";
  if (engine::Files::Rename(path, aside, &error))
    engine::Log::Warning("Best records were damaged; kept as " + aside + ", starting afresh");
  else
    engine::Log::Warning("Best records were damaged and could not be moved aside: " + error);
}

}  // namespace

BestRecords& BestRecords::Instance() {
  std::unique_ptr<BestRecords>& held = engine::World::Get().State<LoadedBestRecords>().records;
  if (!held) {
    held = std::make_unique<BestRecords>();
    held->Load();
  }
  return *held;
}

std::string BestRecords::GetPath() {
  return engine::Files::Join(engine::Application::persistentDataPath(), "BestRecords.json");
}

// Fills a separate object, so a refusal halfway through leaves the caller's records untouched. The
// reason goes to error when one is given.
std::optional<BestRecords> BestRecords::Parse(const std::string& text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<BestRecords> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::optional<engine::Json> json(std::in_place);
  engine::JsonFault fault;
  if (!engine::ParseJsonWithin(text, *json, &fault, kDepthLimit))
    return fail(fault.tooDeep ? "nested too deeply" : "not a JSON object");
  if (!json->is_object()) return fail("not a JSON object");
  BestRecords records;
  engine::ReadContext ctx;
  if (!engine::ReadRecord(*json, records, ctx)) return fail(ctx.errors.empty() ? "bad members" : ctx.errors.front());
  // One bad entry refuses the whole file, for example a level 0 or a fourth star.
  for (const LevelBest& b : records.Levels)
    if (b.Level < 1 || b.Stars < 0 || b.Stars > kMostStars || b.Flips < 0) return fail("a level's figures are out of range");
  return records;
}

// A file that does not exist is a normal first run and gives an empty list without a warning.
void BestRecords::Load() {
  Levels.clear();
  const std::string path = GetPath();
  if (!engine::Files::Exists(path)) return;
  std::string why;
  std::optional<std::string> text = engine::Files::ReadAll(path, kFileLimit, &why);
  // A failed read and a failed parse both end up empty here, with why holding the reason from
  // whichever step failed.
  std::optional<BestRecords> read = text ? Parse(*text, &why) : std::nullopt;
  if (!read) {
    engine::Log::Warning("Best records could not be read (" + why + "): " + path);
    MoveAside(path);
    return;
  }
  Levels = std::move(read->Levels);
}

// A level with no record yields zero stars and flips, so callers need no separate check.
LevelBest BestRecords::Best(int32_t level) const {
  for (const LevelBest& b : Levels)
    if (b.Level == level) return b;
  return LevelBest{level, 0, 0};
}

// Stars and flips are kept independently and may come from different tries: with 2 stars and 5
// flips stored, a try of 3 and 4 leaves 3 and 5. True means that something improved and a write
// was submitted.
bool BestRecords::Record(int32_t level, int32_t stars, int32_t flips) {
  auto it = std::find_if(Levels.begin(), Levels.end(), [&](const LevelBest& b) { return b.Level == level; });
  if (it == Levels.end()) {
    Levels.push_back(LevelBest{level, 0, 0});
    it = Levels.end() - 1;
  }
  const bool better = stars > it->Stars || flips > it->Flips;
  if (!better) return false;
  it->Stars = std::max(it->Stars, stars);
  it->Flips = std::max(it->Flips, flips);
  // Sorting moves the entries, so the iterator must not be used as this level's record after this.
  std::sort(Levels.begin(), Levels.end(), [](const LevelBest& a, const LevelBest& b) { return a.Level < b.Level; });
  // The text is built before the hand-over, so the writer gets a finished string and not the live
  // list.
  engine::BackgroundWriter::Submit(GetPath(), Text(), "Best records could not be written: ");
  return true;
}

std::string BestRecords::Text() const { return engine::DumpPretty(engine::WriteRecord(*this)); }

}  // namespace TolvarInteractive::Ludora
