#include "native/Alerts.h"

#include "NativeSystem.h"

namespace native {

void Alerts::Show(AlertDialog alert) {
  if (alert.cancelText.empty()) alert.cancelText = "Ok";  // an alert must always be closable
  NativeSystem::Get().alerts.push_back(std::move(alert));
}

const AlertDialog* Alerts::Current() {
  auto& q = NativeSystem::Get().alerts;
  return q.empty() ? nullptr : &q.front();
}

size_t Alerts::Waiting() {
  auto& q = NativeSystem::Get().alerts;
  return q.empty() ? 0 : q.size() - 1;
}

bool Alerts::Press(AlertButton button) {
  auto& q = NativeSystem::Get().alerts;
  if (q.empty()) return false;
  if (button == AlertButton::Action && q.front().actionText.empty()) return false;
  // The alert is gone before its action runs, so an action may show the next alert.
  AlertDialog closed = std::move(q.front());
  q.pop_front();
  if (button == AlertButton::Action && closed.onAction) closed.onAction();
  return true;
}

}  // namespace native
