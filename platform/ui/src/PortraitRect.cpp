/*
 * Replaces the object's RectTransform values with a second set when the screen is taller than it
 * is wide. The choice is made in Awake, so turning the screen later does not redo it.
 */
#include "ui/PortraitRect.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace ui {

REGISTER_COMPONENT(PortraitRect);

bool PortraitRect::ScreenIsPortrait() {
  engine::Vec2 s = UiSystem::Get().screenSize();
  // A square screen does not count as portrait.
  return s.y > s.x;
}

void PortraitRect::Awake() {
  if (!ScreenIsPortrait()) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = anchoredPosition;
  rt->sizeDelta = sizeDelta;
}

}  // namespace ui
