/*
 * Decides whether a control accepts input and which tint its graphic shows.
 */
#include "ui/Selectable.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"

namespace ui {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the object itself and goes up to the root; one enabled group that is not
  // interactable is enough to block the control.
  for (const engine::GameObject* o = &gameObject(); o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

Graphic* Selectable::tintTarget() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().GetComponent<Graphic>();
}

// The caller passes in the state of the groups, so the parents are not walked here. Disabled wins
// over pressed.
void Selectable::RefreshTint(bool groupsInteractable) {
  Graphic* g = tintTarget();
  if (!g) return;
  if (!interactable || !groupsInteractable)
    g->tint = disabledColor;
  else if (isPressed())
    g->tint = pressedColor;
  else
    g->tint = normalColor;
}

}  // namespace ui
