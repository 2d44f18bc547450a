#include "input/ButtonShortcut.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "input/VirtualInput.h"
#include "ui/UiSystem.h"

namespace input {

void ButtonShortcut::Update() {
  if (ButtonName.empty() || !VirtualInput::GetButtonDown(ButtonName)) return;
  // A tap at the button's middle: nothing happens when something lies over it there (an
  // advertisement covering the panel) or it takes no taps.
  ui::UiSystem::Get().TapButton(&gameObject());
}

REGISTER_COMPONENT(ButtonShortcut);

}  // namespace input
