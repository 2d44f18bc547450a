// Rasterises, when a scene loads, the glyphs its texts will need (shown or not yet), at the
// pixel sizes their canvases give them now, so the frame that first shows a panel does no
// font work. Texts under no canvas, or that change later, are rasterised when drawn as before.
#pragma once

#include "engine/Math.h"
#include "engine/Scene.h"

namespace ui {

class Font;

// Returns how many glyphs were newly put into the atlas. `font` is asked for only when the
// scene has a text (loading it reads the font file).
int PrepareGlyphs(const engine::Scene& scene, engine::Vec2 screenSize, Font& (*font)());

}  // namespace ui
