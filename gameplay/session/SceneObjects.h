// Null-safe show/hide of the designer's scene objects and control groups: a reference
// the designers left empty (or whose object is gone) is simply skipped.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/CanvasGroup.h"

namespace TolvarInteractive::Ludora::GameController {

inline bool IsShown(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Controls that can be seen, used and touched, or none of the three.
inline void SetControlsShown(const engine::Ref<ui::CanvasGroup>& controls, bool shown) {
  ui::CanvasGroup* group = controls.get();
  if (!group) return;
  if (shown)
    group->Show();
  else
    group->Hide();
}

}  // namespace TolvarInteractive::Ludora::GameController
