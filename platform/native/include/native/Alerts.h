// Alert dialogues: a title, a message, an optional action button and a cancel button.
//
//   native::Alerts::Show({"Confirm your purchase", "Do you want to buy ...?", "Purchase",
//                         [this] { PurchaseVirtualItem(); }, "Cancel"});
//
// An alert is modal: while one is up nothing under it takes a tap. Alerts shown while
// another is up wait in a queue and come one after another, in the order shown. Either
// button closes the alert; the action button then runs its action (on the frame thread,
// inside the tap). The device's back key closes the alert as the cancel button does.
// The kit draws the alerts over the game, below the screen faders. The alerts belong to
// the current world.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace native {

struct AlertDialog {
  std::string title;
  std::string message;
  std::string actionText;          // empty: no action button
  std::function<void()> onAction;  // run after the alert closes through the action button
  std::string cancelText = "Ok";   // the button that only closes the alert
};

enum class AlertButton { Action, Cancel };

class Alerts {
 public:
  static void Show(AlertDialog alert);
  // The same, with `onCancel` run after the alert closes through the cancel button (or
  // the back key).
  static void Show(AlertDialog alert, std::function<void()> onCancel);
  // The alert on screen (null: none).
  static const AlertDialog* Current();
  // Alerts waiting behind the current one.
  static size_t Waiting();
  // A tap on one of the current alert's buttons (what the drawn buttons call; also for
  // tests and scripted players). False when no alert is up or it has no such button.
  static bool Press(AlertButton button);
};

}  // namespace native
