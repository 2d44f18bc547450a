#include "native/Alerts.h"

#include "NativeSystem.h"

namespace native {

void Alerts::Show(AlertDialog alert) { Show(std::move(alert), nullptr); }

void Alerts::Show(AlertDialog alert, std::function<void()> onCancel) {
  if (alert.cancelText.empty()) alert.cancelText = "Ok";  // an alert must always be closable
  NativeSystem& sys = NativeSystem::Get();
  sys.alerts.push_back({std::move(alert), std::move(onCancel)});
  if (sys.alerts.size() == 1) sys.ShowCurrentAlert();
}

const AlertDialog* Alerts::Current() {
  auto& q = NativeSystem::Get().alerts;
  return q.empty() ? nullptr : &q.front().dialog;
}

size_t Alerts::Waiting() {
  auto& q = NativeSystem::Get().alerts;
  return q.empty() ? 0 : q.size() - 1;
}

bool Alerts::Press(AlertButton button) {
  NativeSystem& sys = NativeSystem::Get();
  auto& q = sys.alerts;
  if (q.empty()) return false;
  if (button == AlertButton::Action && q.front().dialog.actionText.empty()) return false;
  // The alert is gone before its action runs, so an action may show the next alert.
  NativeSystem::QueuedAlert closed = std::move(q.front());
  q.pop_front();
  sys.ShowCurrentAlert();
  if (button == AlertButton::Action) {
    if (closed.dialog.onAction) closed.dialog.onAction();
  } else if (closed.onCancel) {
    closed.onCancel();
  }
  return true;
}

}  // namespace native
