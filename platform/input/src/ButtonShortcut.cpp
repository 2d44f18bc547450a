#include "input/ButtonShortcut.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "input/VirtualInput.h"
#include "ui/Button.h"

namespace input {

void ButtonShortcut::Update() {
  if (ButtonName.empty() || !VirtualInput::GetButtonDown(ButtonName)) return;
  if (auto* button = gameObject().GetComponent<ui::Button>(); button && button->IsInteractable()) button->Press();
}

REGISTER_COMPONENT(ButtonShortcut);

}  // namespace input
