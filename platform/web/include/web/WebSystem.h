// The world's web transfers. Natively one libcurl multi handle runs them on a thread of its
// own (started with the first transfer), which also does a download's file work; PreUpdate
// hands the frame what ended since, in the order it ended. Requests made while a world is
// current join its system (created on first use); when the world goes, the transfers still
// running are cancelled and their partial files removed before it is gone.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/World.h"

namespace web {

class Transfer;

class WebSystem final : public engine::System {
 public:
  WebSystem();
  ~WebSystem() override;
  WebSystem(const WebSystem&) = delete;
  WebSystem& operator=(const WebSystem&) = delete;

  void PreUpdate() override;

  // Waits at most `milliseconds` until a running transfer has ended (or returns at once
  // when there are none). For tools and tests that pump frames as fast as the transfers
  // allow, instead of spinning.
  void WaitForActivity(int milliseconds);
  // Transfers still running.
  std::size_t activeCount() const;

  // For Transfer only.
  bool Add(Transfer* t);
  void Remove(Transfer* t);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace web
