/*
 * Fills an image in proportion to the unscaled time since Start.
 */
#include "menus/SplashProgress.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "menus/LUD_SplashScreen.h"
#include "ui/Image.h"

void SplashProgress::Start() {
  started_ = engine::Time::unscaledTime();
  // A Duration set by the designer wins over the splash's wait.
  if (Duration <= 0)
    if (auto* splash = engine::FindObjectOfType<LUD_SplashScreen>()) Duration = splash->WaitTime;
  Update();
}

void SplashProgress::Update() {
  auto* image = gameObject().GetComponent<ui::Image>();
  if (!image) return;
  const double elapsed = engine::Time::unscaledTime() - started_;
  // With no positive Duration the bar is full at once, which also avoids dividing by zero.
  image->fillAmount = Duration > 0 ? static_cast<float>(std::clamp(elapsed / Duration, 0.0, 1.0)) : 1.0f;
}
