/*
 * Static front for the current world's VirtualInputSystem. Queries use Find, so they answer false
 * without creating the system, while the feeding calls create it when a world exists and otherwise
 * do nothing.
 */
#include "input/VirtualInput.h"

#include "input/VirtualInputSystem.h"

namespace input {

namespace {
// The shared source of the two-argument-free Press and Release; lacking the "key:" prefix, its
// holds survive a loss of window focus.
constexpr std::string_view kScript = "script";
}

bool VirtualInput::GetButtonDown(std::string_view name) {
  auto* s = VirtualInputSystem::Find();
  return s && s->Down(name);
}
bool VirtualInput::GetButtonUp(std::string_view name) {
  auto* s = VirtualInputSystem::Find();
  return s && s->Up(name);
}
bool VirtualInput::GetButton(std::string_view name) {
  auto* s = VirtualInputSystem::Find();
  return s && s->Held(name);
}

// Feeding needs a world; without one there is nothing to feed.
#define WITH_SYSTEM(call)                                   \
  if (engine::World::Current()) VirtualInputSystem::Get().call

void VirtualInput::Press(std::string_view name) { WITH_SYSTEM(Press(name, kScript)); }
void VirtualInput::Release(std::string_view name) { WITH_SYSTEM(Release(name, kScript)); }
void VirtualInput::Press(std::string_view name, std::string_view source) { WITH_SYSTEM(Press(name, source)); }
void VirtualInput::Release(std::string_view name, std::string_view source) { WITH_SYSTEM(Release(name, source)); }
void VirtualInput::ReleaseSource(std::string_view source) { WITH_SYSTEM(ReleaseSource(source)); }
void VirtualInput::KeyDown(std::string_view keyName) { WITH_SYSTEM(KeyDown(keyName)); }
void VirtualInput::KeyUp(std::string_view keyName) { WITH_SYSTEM(KeyUp(keyName)); }
// Bindings are stored in the world's system, so a call made before a world exists is dropped and
// must be repeated once there is one.
void VirtualInput::BindKey(std::string_view keyName, std::string_view button) {
  WITH_SYSTEM(BindKey(keyName, button));
}
void VirtualInput::UnbindKey(std::string_view keyName) { WITH_SYSTEM(UnbindKey(keyName)); }

#undef WITH_SYSTEM

}  // namespace input
