/*
 * Answers a tap on a button that is not interactable by shaking it and calling onLockedTap. since_
 * holds the shake's start time and is negative at rest; Update moves the button until Settle puts
 * it back at rest_.
 */
#include "menus/LockedLevelNotice.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

void LockedLevelNotice::OnPointerClick(const ui::PointerEventData&) {
  // An open button's own click does the choosing.
  const ui::Button* button = gameObject().GetComponent<ui::Button>();
  if (button && button->IsInteractable()) return;
  Shake();
  if (onLockedTap) onLockedTap();
}

void LockedLevelNotice::Shake() {
  auto* rect = gameObject().GetComponent<ui::RectTransform>();
  if (!rect) return;
  if (since_ < 0) rest_ = rect->anchoredPosition;  // a tap during a shake starts it over
  since_ = engine::Time::unscaledTime();
}

void LockedLevelNotice::Update() {
  if (since_ < 0) return;
  auto* rect = gameObject().GetComponent<ui::RectTransform>();
  const double elapsed = engine::Time::unscaledTime() - since_;
  if (!rect || elapsed >= ShakeSeconds) {
    Settle();
    return;
  }
  // A side-to-side wobble that dies away.
  const double fade = 1.0 - elapsed / ShakeSeconds;
  // Halfway through a 0.4 second shake the fade is 0.5, so a 14 pixel swing reaches at most 7.
  const double swing = std::sin(elapsed * ShakesPerSecond * 2.0 * 3.14159265358979) * ShakePixels * fade;
  rect->anchoredPosition = {rest_.x + static_cast<float>(swing), rest_.y};
}

// Also reached through OnDisable, so a button hidden mid-shake does not keep its offset.
void LockedLevelNotice::Settle() {
  if (since_ < 0) return;
  since_ = -1;
  if (auto* rect = gameObject().GetComponent<ui::RectTransform>()) rect->anchoredPosition = rest_;
}
