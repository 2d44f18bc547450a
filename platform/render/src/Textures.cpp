/*
 * Maps resource paths to shared textures and can decode pictures ahead of use on worker threads.
 * ScenePictures gathers the paths a scene refers to, PrefetchTextures decodes them in the
 * background, and LoadTexture takes a finished picture, or decodes on the spot, and caches the
 * texture. Workers touch only the prefetch state behind its mutex; the cache has no lock, so the
 * calls that use it belong on one thread.
 */
#include "render/Textures.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"
#include "render/ImageCodec.h"

namespace render {

namespace {
std::map<std::string, TexturePtr, std::less<>>& Cache() {
  static std::map<std::string, TexturePtr, std::less<>> cache;
  return cache;
}

// Pictures decoded ahead on workers: `pending` until their decode ends, then in `decoded`
// (nothing there when it failed) until LoadTexture takes them.
struct Prefetched {
  std::mutex m;
  std::condition_variable cv;
  std::set<std::string, std::less<>> pending;
  std::map<std::string, std::unique_ptr<Image>, std::less<>> decoded;
  std::vector<std::thread> workers;

  // Blocks until the queued decodes have run, as nothing cancels them. Must not be called with `m`
  // held: a worker needs it to store its result. The containers are cleared without the lock
  // because no worker is left by then.
  void JoinAll() {
    for (auto& w : workers)
      if (w.joinable()) w.join();
    workers.clear();
    pending.clear();
    decoded.clear();
  }
  ~Prefetched() { JoinAll(); }
};

Prefetched& Ahead() {
  static Prefetched p;
  return p;
}

[[maybe_unused]] const bool kReset = engine::OnProcessReset([] {
  Cache().clear();
  Ahead().JoinAll();
});

// Whether a prefetch took `path` (waiting for its decode when under way); `out` is the
// decoded picture then, null when the decode failed.
bool TakePrefetched(const std::string& path, std::unique_ptr<Image>& out) {
  Prefetched& p = Ahead();
  std::unique_lock lock(p.m);
  // A path that was never prefetched is not pending, so this returns at once. The predicate is
  // checked again on each wake because workers notify after every picture, not just this one.
  p.cv.wait(lock, [&] { return !p.pending.contains(path); });
  auto it = p.decoded.find(path);
  if (it == p.decoded.end()) return false;
  out = std::move(it->second);
  p.decoded.erase(it);
  return true;
}

void CollectPictures(const engine::Json& node, int depth, std::set<std::string>& out) {
  // Nesting and template links both add to the depth, so a template that names itself ends here
  // instead of recursing forever.
  if (depth > 16) return;
  if (node.is_object()) {
    for (const char* key : {"sprite", "texture"})
      if (auto it = node.find(key); it != node.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
        out.insert(it->get<std::string>());
    if (auto t = node.find("template"); t != node.end() && t->is_string())
      if (const engine::Json* tmpl = engine::Resources::LoadJson(t->get<std::string>()))
        CollectPictures(*tmpl, depth + 1, out);
    for (const auto& [key, value] : node.items())
      if (value.is_structured()) CollectPictures(value, depth + 1, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectPictures(value, depth + 1, out);
  }
}

}  // namespace

void PrefetchTextures(const std::vector<std::string>& resourcePaths) {
  std::vector<std::pair<std::string, std::string>> jobs;  // resource path, file
  Prefetched& p = Ahead();
  {
    std::lock_guard lock(p.m);
    for (const std::string& path : resourcePaths) {
      // A path listed twice is queued once: the second time it is already pending.
      if (Cache().contains(path) || p.pending.contains(path) || p.decoded.contains(path)) continue;
      auto file = engine::Resources::Find(path, {".png", ".jpg", ".jpeg"});
      if (!file) continue;  // LoadTexture says so when it is asked for
      // Marked before the worker starts, so a LoadTexture right after this call waits for the
      // decode instead of doing it again.
      p.pending.insert(path);
      jobs.emplace_back(path, *file);
    }
  }
  if (jobs.empty()) return;
  p.workers.emplace_back([jobs = std::move(jobs)] {
    Prefetched& ahead = Ahead();
    for (const auto& [path, file] : jobs) {
      // Decoded outside the lock, so other threads can take finished pictures meanwhile.
      std::optional<Image> img = LoadImageFile(file);
      auto made = img ? std::make_unique<Image>(std::move(*img)) : nullptr;
      {
        std::lock_guard lock(ahead.m);
        // Stored and taken off `pending` under one lock, so a waiter never finds the path in
        // neither place.
        ahead.decoded[path] = std::move(made);
        ahead.pending.erase(path);
      }
      ahead.cv.notify_all();
    }
  });
}

std::vector<std::string> ScenePictures(const std::string& sceneName) {
  std::set<std::string> found;
  std::string error;
  if (const engine::Json* scene = engine::Resources::LoadSceneJson(sceneName, &error)) CollectPictures(*scene, 0, found);
  return {found.begin(), found.end()};
}

TexturePtr LoadTexture(const std::string& resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  TexturePtr tex;
  if (std::unique_ptr<Image> ahead; TakePrefetched(resourcePath, ahead)) {
    if (ahead)
      tex = MakeTexture(std::move(*ahead), resourcePath);
    else
      engine::Log::Error("Picture resource '" + resourcePath + "' cannot be decoded");
  } else if (auto file = engine::Resources::Find(resourcePath, {".png", ".jpg", ".jpeg"})) {
    if (auto img = LoadImageFile(*file))
      tex = MakeTexture(std::move(*img), resourcePath);
    else
      engine::Log::Error("Picture resource '" + resourcePath + "' cannot be decoded");
  } else {
    engine::Log::Error("Picture resource '" + resourcePath + "' not found");
  }
  // Lets the desktop renderer drop the pixels from main memory once they are uploaded.
  if (tex) tex->setKeepsPixelsOnGpuOnly(true);
  // A failed load is cached as null too, so it is logged once and not tried again until the cache
  // is cleared.
  cache.emplace(resourcePath, tex);
  return tex;
}

TexturePtr MakeTexture(Image image, std::string name) {
  return std::make_shared<Texture>(std::move(image), std::move(name));
}

// Textures still held elsewhere live on, and pictures decoded ahead stay ready to be taken.
void ClearTextureCache() { Cache().clear(); }

}  // namespace render
