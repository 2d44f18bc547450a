/*
 * Compares the chosen theme with the one last shown on each frame, and touches the Image when they
 * differ.
 */
#include "menus/ThemeBackground.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "ui/Image.h"
#include "ui/PortraitRect.h"

using TolvarInteractive::Ludora::GameController::GameManager;

namespace {
// Bounds both the picture paths and the colour table, so a new theme needs a colour here as well.
constexpr int32_t kThemes = 4;
// Until a theme's picture is shipped, its own colour keeps the themes apart.
const engine::Color kThemeColors[kThemes] = {
    engine::Color(0.16f, 0.42f, 0.69f, 1),  // sky
    engine::Color(0.75f, 0.46f, 0.20f, 1),  // desert
    engine::Color(0.18f, 0.50f, 0.33f, 1),  // forest
    engine::Color(0.26f, 0.20f, 0.48f, 1),  // night
};
}  // namespace

// With the default Folder, theme 2 in portrait gives Menus/Backgrounds/Theme2Portrait; a value of
// 7 falls back to Theme0.
std::string ThemeBackground::PathFor(int32_t value, bool portrait) const {
  if (value < 0 || value >= kThemes) value = 0;
  return Folder + "Theme" + std::to_string(value) + (portrait ? "Portrait" : "");
}

void ThemeBackground::Show() {
  const int32_t value = GameManager::Instance().BackGroundValue;
  if (value == shown_) return;
  shown_ = value;
  auto* image = gameObject().GetComponent<ui::Image>();
  if (!image) return;
  image->sprite = PathFor(value, ui::PortraitRect::ScreenIsPortrait());
  // White leaves the picture's own colours untinted; without a texture the theme's plain colour
  // fills the image.
  const bool pictured = image->currentTexture() != nullptr;
  image->color = pictured ? engine::Color(1, 1, 1, 1) : kThemeColors[value >= 0 && value < kThemes ? value : 0];
}
