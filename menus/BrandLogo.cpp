/*
 * On waking, puts the configured logo into the Image on its object; lacking either, it changes
 * nothing.
 */
#include "menus/BrandLogo.h"

#include "core/LUDSettings.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "ui/Image.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;

void BrandLogo::Awake() {
  auto* image = gameObject().GetComponent<ui::Image>();
  if (!image) return;
  if (auto path = LUDSettings::GetBrandLogo()) image->sprite = *path;
}
