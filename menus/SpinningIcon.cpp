#include "menus/SpinningIcon.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "ui/Image.h"

void SpinningIcon::Update() {
  ui::Image* icon = gameObject().GetComponent<ui::Image>();
  if (!icon) return;
  // Kept within one turn so the angle never loses precision on a long wait.
  icon->rotation = std::fmod(icon->rotation + DegreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
}
