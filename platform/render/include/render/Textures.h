// Pictures by resource path, decoded once and shared as textures.
#pragma once

#include <string>
#include <vector>

#include "render/Image.h"

namespace render {

// The texture of Resources/<path>.png (or .jpg, .jpeg); cached per path, misses too.
// Nothing (and one error log) when the resource is missing or cannot be decoded.
TexturePtr LoadTexture(const std::string& resourcePath);
// A texture made by code (decoded download, generated picture).
TexturePtr MakeTexture(Image image, std::string name = {});
// Forgets the cached textures (the process reset does this too).
void ClearTextureCache();

// Decodes the pictures of these resources on a worker thread (a screen that shows for a while
// starts it for the next one): a later LoadTexture of one takes the decoded picture, waiting
// only for a decode still under way. The files are looked up here; paths already cached or
// under way are skipped.
void PrefetchTextures(const std::vector<std::string>& resourcePaths);
// The picture resources a scene's components name ("sprite", "texture"), its templates' too.
std::vector<std::string> ScenePictures(const std::string& sceneName);

}  // namespace render
