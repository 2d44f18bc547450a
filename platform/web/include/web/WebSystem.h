// The world's web transfers: one libcurl multi handle, advanced without blocking in
// PreUpdate on the frame thread. Requests made while a world is current join its system
// (created on first use); when the world goes, the transfers still running are cancelled.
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

  // Waits at most `milliseconds` for socket activity of the running transfers (or returns
  // at once when there are none). For tools and tests that pump frames as fast as the
  // transfers allow, instead of spinning.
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
