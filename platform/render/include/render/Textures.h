// Pictures by resource path, decoded once and shared as textures.
#pragma once

#include <string>

#include "render/Image.h"

namespace render {

// The texture of Resources/<path>.png (or .jpg, .jpeg); cached per path, misses too.
// Nothing (and one error log) when the resource is missing or cannot be decoded.
TexturePtr LoadTexture(const std::string& resourcePath);
// A texture made by code (decoded download, generated picture).
TexturePtr MakeTexture(Image image, std::string name = {});
// Forgets the cached textures (the process reset does this too).
void ClearTextureCache();

}  // namespace render
