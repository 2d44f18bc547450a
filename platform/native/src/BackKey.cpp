#include "native/BackKey.h"

#include "input/VirtualInput.h"

namespace native {

namespace {
constexpr const char* kBackButton = "native:back";

void EnsureBound() {
  // Binding is per world and cheap to repeat; a fresh world starts with no keys bound.
  input::VirtualInput::BindKey("Escape", kBackButton);
}
}  // namespace

bool BackKey::IsHeld() {
  EnsureBound();
  return input::VirtualInput::GetButton(kBackButton);
}

bool BackKey::WentDown() {
  EnsureBound();
  return input::VirtualInput::GetButtonDown(kBackButton);
}

}  // namespace native
