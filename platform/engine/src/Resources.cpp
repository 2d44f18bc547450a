#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine::Resources {

namespace fs = std::filesystem;

namespace {
struct Cache {
  std::map<std::string, std::optional<Json>, std::less<>> resources;
  std::map<std::string, std::optional<Json>, std::less<>> scenes;
  std::map<std::string, std::string, std::less<>> sceneErrors;
  unsigned generation = 0;
};
Cache& C() {
  static Cache c;
  return c;
}
// A new world may look in other asset folders: nothing parsed before carries over.
ENGINE_ON_PROCESS_RESET([] { ClearCache(); });

bool SafePath(const std::string& p) {
  // Resource paths are relative and stay inside the asset folders.
  return !p.empty() && p.front() != '/' && p.find("..") == std::string::npos;
}

std::optional<Json> ParseFile(const std::string& file, std::string* error) {
  std::string why;
  auto text = Files::ReadAll(file, Files::kDataFileLimit, &why);
  if (!text) {
    if (error) *error = "cannot read " + file + ": " + why;
    return std::nullopt;
  }
  // Refused before parsing: the scene builder walks the document recursively.
  if (!JsonDepthWithin(*text)) {
    if (error) *error = file + " nests objects and lists more than " + std::to_string(kMaxJsonDepth) + " levels deep";
    return std::nullopt;
  }
  std::string perr;
  auto j = ParseJson(*text, &perr);
  if (!j && error) *error = file + " is not JSON: " + perr;
  return j;
}
}  // namespace

std::optional<std::string> Find(const std::string& path, const std::vector<std::string>& extensions) {
  if (!SafePath(path)) return std::nullopt;
  std::error_code ec;
  for (const auto& root : Application::assetRoots())
    for (const auto& ext : extensions) {
      std::string f = root + "/Resources/" + path + ext;
      if (fs::is_regular_file(f, ec)) return f;
    }
  return std::nullopt;
}

const Json* LoadJson(const std::string& path) {
  auto& c = C();
  auto it = c.resources.find(path);
  if (it == c.resources.end()) {
    std::optional<Json> j;
    if (auto file = Find(path, {".json"})) {
      std::string error;
      j = ParseFile(*file, &error);
      if (!j) Log::Error("Resource '" + path + "': " + error);
    }
    it = c.resources.emplace(path, std::move(j)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::optional<std::string> FindScene(const std::string& name) {
  if (!SafePath(name)) return std::nullopt;
  std::error_code ec;
  for (const auto& root : Application::assetRoots()) {
    std::string f = root + "/scenes/" + name + ".json";
    if (fs::is_regular_file(f, ec)) return f;
  }
  return std::nullopt;
}

const Json* LoadSceneJson(const std::string& name, std::string* error) {
  auto& c = C();
  auto it = c.scenes.find(name);
  if (it == c.scenes.end()) {
    std::optional<Json> j;
    std::string err;
    if (auto file = FindScene(name))
      j = ParseFile(*file, &err);
    else
      err = "no scene file scenes/" + name + ".json";
    c.sceneErrors[name] = err;
    it = c.scenes.emplace(name, std::move(j)).first;
  }
  if (!it->second && error) *error = c.sceneErrors[name];
  return it->second ? &*it->second : nullptr;
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& root : Application::assetRoots()) {
    std::error_code ec;
    for (fs::directory_iterator it(root + "/scenes", ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      std::error_code fec;
      if (p.extension() == ".json" && fs::is_regular_file(p, fec)) names.push_back(p.stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

unsigned CacheGeneration() { return C().generation; }

void ClearCache() {
  ++C().generation;
  C().resources.clear();
  C().scenes.clear();
  C().sceneErrors.clear();
}

}  // namespace engine::Resources
