/*
 * Loads pictures by resource path and shares one texture per path through a process-wide cache.
 * The cache is emptied on a process reset or by ClearTextureCache(); MakeTexture() bypasses it.
 */
#include "render/Textures.h"

#include <map>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"
#include "render/ImageCodec.h"

namespace render {

namespace {
std::map<std::string, TexturePtr, std::less<>>& Cache() {
  // Built on first use, so it does not depend on the order of static initialisation.
  static std::map<std::string, TexturePtr, std::less<>> cache;
  return cache;
}
[[maybe_unused]] const bool kReset = engine::OnProcessReset([] { Cache().clear(); });
}  // namespace

TexturePtr LoadTexture(const std::string& resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  TexturePtr tex;
  if (auto file = engine::Resources::Find(resourcePath, {".png", ".jpg", ".jpeg"})) {
    if (auto img = LoadImageFile(*file))
      tex = MakeTexture(std::move(*img), resourcePath);
    else
      engine::Log::Error("Picture resource '" + resourcePath + "' cannot be decoded");
  } else {
    engine::Log::Error("Picture resource '" + resourcePath + "' not found");
  }
  // Failures are stored as null, so a missing picture is logged once and not searched for again
  // until the cache is cleared.
  cache.emplace(resourcePath, tex);
  return tex;
}

TexturePtr MakeTexture(Image image, std::string name) {
  return std::make_shared<Texture>(std::move(image), std::move(name));
}

void ClearTextureCache() { Cache().clear(); }

}  // namespace render
