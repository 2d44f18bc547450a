// The kit's per-world state: the alert queue, callbacks owed to a later frame and the
// address sink of tests.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "native/Alerts.h"

namespace native {

class NativeSystem : public engine::System {
 public:
  static NativeSystem& Get();

  // Runs `fn` at the start of the next frame (never inside the call that asked).
  void Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }
  void PreUpdate() override;

  std::deque<AlertDialog> alerts;  // front: on screen
  std::function<void(const std::string&)> addressSink;

 private:
  std::vector<std::function<void()>> later_;
};

}  // namespace native
