#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine::Resources {

namespace fs = std::filesystem;

namespace {
// What a parsed file was read from: a change of time or size means it is read again.
struct Stamp {
  std::string file;  // empty: there was no file
  std::int64_t seconds = 0, nanoseconds = 0;
  std::int64_t size = 0;
  bool operator==(const Stamp&) const = default;
};

// One stat() a file: every scene load looks at each parsed file.
Stamp StampOf(std::string file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return {std::move(file), st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

struct Document {
  std::unique_ptr<Json> json;  // on the heap: its address is handed out and outlives a Refresh
  std::string error;  // why there is no JSON (scenes report it)
  Stamp stamp;
};

struct SharedKey {
  const Json* node;
  std::type_index type;
  bool operator==(const SharedKey&) const = default;
};
struct SharedKeyHash {
  size_t operator()(const SharedKey& k) const {
    return std::hash<const void*>()(k.node) ^ (k.type.hash_code() * 31);
  }
};

struct Cache {
  std::map<std::string, Document, std::less<>> resources;
  std::map<std::string, Document, std::less<>> scenes;
  // Replaced documents stay alive: a caller may still hold a pointer into one.
  std::vector<std::unique_ptr<Json>> retired;
  std::unordered_map<SharedKey, std::shared_ptr<void>, SharedKeyHash> shared;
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
  // Refused while parsing when too deep: the scene builder walks the document recursively.
  std::optional<Json> out(std::in_place);
  JsonFault fault;
  if (ParseJsonWithin(*text, *out, &fault)) return out;
  if (error)
    *error = fault.tooDeep
                 ? file + " nests objects and lists more than " + std::to_string(kMaxJsonDepth) + " levels deep"
                 : file + " is not JSON: " + fault.message;
  return std::nullopt;
}

// Everything made from the old documents is out of date from here on.
void NewGeneration() {
  ++C().generation;
  C().shared.clear();
}

// Drops the documents whose file changed, appeared or went since they were read.
void DropChanged(std::map<std::string, Document, std::less<>>& docs,
                 std::optional<std::string> (*find)(const std::string&)) {
  auto& c = C();
  bool dropped = false;
  for (auto it = docs.begin(); it != docs.end();) {
    const Stamp& was = it->second.stamp;
    const std::optional<std::string> file = was.file.empty() ? find(it->first) : std::optional(was.file);
    const Stamp now = file ? StampOf(*file) : Stamp{};
    if (now == was) {
      ++it;
      continue;
    }
    if (it->second.json) c.retired.push_back(std::move(it->second.json));
    it = docs.erase(it);
    dropped = true;
  }
  if (dropped) NewGeneration();
}

std::optional<std::string> FindJson(const std::string& path) { return Find(path, {".json"}); }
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
    Document d;
    if (auto file = FindJson(path)) {
      d.stamp = StampOf(*file);
      if (auto j = ParseFile(*file, &d.error))
        d.json = std::make_unique<Json>(std::move(*j));
      else
        Log::Error("Resource '" + path + "': " + d.error);
    }
    it = c.resources.emplace(path, std::move(d)).first;
  }
  return it->second.json.get();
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
    Document d;
    if (auto file = FindScene(name)) {
      d.stamp = StampOf(*file);
      if (auto j = ParseFile(*file, &d.error)) d.json = std::make_unique<Json>(std::move(*j));
    } else {
      d.error = "no scene file scenes/" + name + ".json";
    }
    it = c.scenes.emplace(name, std::move(d)).first;
  }
  if (!it->second.json && error) *error = it->second.error;
  return it->second.json.get();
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

void Refresh() {
  DropChanged(C().resources, &FindJson);
  DropChanged(C().scenes, &FindScene);
}

bool Holds(const Json& document) {
  auto held = [&](const auto& docs) {
    for (const auto& [_, d] : docs)
      if (d.json.get() == &document) return true;
    return false;
  };
  return held(C().resources) || held(C().scenes);
}

std::shared_ptr<void> Shared(const Json& node, std::type_index type) {
  auto& s = C().shared;
  auto it = s.find({&node, type});
  return it == s.end() ? nullptr : it->second;
}

void Share(const Json& node, std::type_index type, std::shared_ptr<void> made) {
  C().shared.insert_or_assign(SharedKey{&node, type}, std::move(made));
}

unsigned CacheGeneration() { return C().generation; }

void ClearCache() {
  NewGeneration();
  C().resources.clear();
  C().scenes.clear();
  C().retired.clear();
}

}  // namespace engine::Resources
