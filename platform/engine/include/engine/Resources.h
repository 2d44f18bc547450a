// Resources by path under <asset root>/Resources. A missing resource is "nothing".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Fields.h"
#include "engine/Log.h"

namespace engine::Resources {

// The file for a resource path with one of the extensions (".json", ".png", ...), if any.
std::optional<std::string> Find(const std::string& path, const std::vector<std::string>& extensions);
// A JSON resource, parsed once and cached (see Refresh); nullopt when missing or not JSON
// (logged).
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
// Forgets the parsed files whose file changed on disk (time or size), appeared or went
// since they were read, so that the next load reads them again. Every scene load starts
// with it; between loads the documents stay as they are. Pointers handed out before stay
// valid until ClearCache.
void Refresh();
// Whether `document` is one of the cached documents (of a resource or a scene).
bool Holds(const Json& document);
// Things made from a node of a cached document, kept with it so that every later read of
// the same node shares them (a mesh given as data): only for what nobody changes in
// place. Forgotten whenever a document is dropped (Refresh, ClearCache).
std::shared_ptr<void> Shared(const Json& node, std::type_index type);
void Share(const Json& node, std::type_index type, std::shared_ptr<void> made);
template <class T>
std::shared_ptr<T> Shared(const Json& node) {
  return std::static_pointer_cast<T>(Shared(node, typeid(T)));
}
template <class T>
void Share(const Json& node, std::shared_ptr<T> made) {
  Share(node, typeid(T), std::static_pointer_cast<void>(std::move(made)));
}
// Forgets every parsed file (also done for every new world).
void ClearCache();
// Increases with every ClearCache and every document Refresh drops: what was made from a
// parsed file of an older generation is out of date (its JSON is gone or replaced).
unsigned CacheGeneration();

}  // namespace engine::Resources
