// The kit's per-world state: the alert queue and its overlay, the back key, the
// notifications the "system" holds, callbacks owed to a later frame and the address
// sink of tests.
//
// The system is made as every world starts (so the back key is bound before the first
// frame and no press is missed), after the input systems it reads.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AlertOverlay.h"
#include "NotificationStore.h"
#include "engine/World.h"
#include "native/Alerts.h"

namespace native {

class NativeSystem : public engine::System {
 public:
  NativeSystem();
  static NativeSystem& Get();

  // Runs `fn` at the start of the next frame: never inside the call that asked, nor in
  // the frame it asked in (a tap is delivered in the same phase that runs these).
  void Later(std::function<void()> fn);
  void PreUpdate() override;

  struct QueuedAlert {
    AlertDialog dialog;
    std::function<void()> onCancel;
  };
  std::deque<QueuedAlert> alerts;  // front: on screen
  // Puts the front alert (or none) on screen.
  void ShowCurrentAlert() { overlay_.Show(alerts.empty() ? nullptr : &alerts.front().dialog); }

  std::function<void(const std::string&)> addressSink;
  // The clipboard of a run without a window.
  std::string clipboard;

  // The back key as the game sees it: not while an alert takes it, nor a hold that
  // began by closing one.
  bool BackHeld() const;
  bool BackWentDown() const;
  static constexpr const char* kBackButton = "native:back";

  // Read from the data folder on first use.
  NotificationStore& notifications();
  // Callbacks of permission requests waiting for the player's answer.
  std::vector<std::function<void(AuthorizationStatus, const std::string&)>> permissionWaiters;

 private:
  struct Owed {
    int askedInFrame;
    std::function<void()> fn;
  };
  std::vector<Owed> later_;
  AlertOverlay overlay_;
  bool backSwallowed_ = false;
  std::unique_ptr<NotificationStore> notifications_;
};

}  // namespace native
