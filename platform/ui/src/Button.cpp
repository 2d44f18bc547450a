/*
 * Passes a press on to onClick and the page report, unless the button is inactive or not
 * interactable.
 */
#include "ui/Button.h"
#include "engine/PageReport.h"
#include "engine/Registry.h"

namespace ui {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  engine::PageReport::Note("pressed " + gameObject().name());
  onClick.Invoke();
}

REGISTER_COMPONENT(Button);

}  // namespace ui
