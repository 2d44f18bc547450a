/*
 * Turns pointer events on a widget into presses and releases of a named virtual button. The
 * pointers holding it are on record, and up, exit, disable and destroy all release through Let.
 */
#include "input/VirtualButton.h"

#include <algorithm>
#include <cstdint>

#include "engine/PageReport.h"
#include "engine/Registry.h"
#include "input/VirtualInput.h"

namespace input {

std::string VirtualButton::Source(int pointerId) const {
  // The object's address keeps two widgets with the same ButtonName apart as sources.
  return "widget:" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ":" + std::to_string(pointerId);
}

void VirtualButton::OnPointerDown(const ui::PointerEventData& e) {
  if (ButtonName.empty()) return;
  // Fixed by the first finger, so later fingers and the releases use the same name.
  if (pointers_.empty()) heldName_ = ButtonName;
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end())
    pointers_.push_back(e.pointerId);
  VirtualInput::Press(heldName_, Source(e.pointerId));
  engine::PageReport::Note("held " + heldName_ + " by pointer " + std::to_string(e.pointerId));
}

void VirtualButton::Let(int pointerId) {
  auto it = std::find(pointers_.begin(), pointers_.end(), pointerId);
  // An up that follows an exit finds its pointer already gone and does nothing.
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  VirtualInput::Release(heldName_, Source(pointerId));
}

void VirtualButton::LetAll() {
  while (!pointers_.empty()) Let(pointers_.back());
}

void VirtualButton::OnPointerUp(const ui::PointerEventData& e) { Let(e.pointerId); }
void VirtualButton::OnPointerExit(const ui::PointerEventData& e) { Let(e.pointerId); }
void VirtualButton::OnDisable() { LetAll(); }
void VirtualButton::OnDestroy() { LetAll(); }

REGISTER_COMPONENT(VirtualButton);

}  // namespace input
