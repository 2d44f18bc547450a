/*
 * Runs the click handlers when the button is active and interactable, and drops the press
 * otherwise.
 */
#include "ui/Button.h"
#include "engine/Registry.h"

namespace ui {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

REGISTER_COMPONENT(Button);

}  // namespace ui
