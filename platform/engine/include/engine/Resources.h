// Resources by path under <asset root>/Resources. A missing resource is "nothing".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Log.h"

namespace engine::Resources {

// The file for a resource path with one of the extensions (".json", ".png", ...), if any.
std::optional<std::string> Find(const std::string& path, const std::vector<std::string>& extensions);
// A JSON resource, parsed once and cached; nullopt when missing or not JSON (logged).
const Json* LoadJson(const std::string& path);
// Reads a record from a JSON resource; false when the resource is missing. Members of
// the wrong type are logged as errors naming the resource and keep their values.
template <Record T>
bool LoadRecord(const std::string& path, T& record) {
  const Json* j = LoadJson(path);
  if (!j) return false;
  ReadContext ctx;
  ReadRecord(*j, record, ctx);
  for (const auto& e : ctx.errors) Log::Error("Resource '" + path + "': " + e);
  return true;
}
// Scene files: <asset root>/scenes/<name>.json.
std::optional<std::string> FindScene(const std::string& name);
const Json* LoadSceneJson(const std::string& name, std::string* error);
// The names of every scene file in the asset folders, sorted, each once.
std::vector<std::string> SceneNames();
// Forgets every parsed file (also done for every new world).
void ClearCache();
// Increases with every ClearCache: what was made from a parsed file of an older
// generation is out of date (its JSON is gone).
unsigned CacheGeneration();

}  // namespace engine::Resources
