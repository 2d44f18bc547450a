// The world's web transfers: one libcurl multi handle, advanced without blocking in
// PreUpdate on the frame thread. A download's file work (its folder, temporary, writes and
// the rename into place) runs on a file thread of the system's own, started with the first
// download; the frame learns of its steps in a later PreUpdate. Requests made while a world
// is current join its system (created on first use); when the world goes, the transfers
// still running are cancelled and their partial files removed before it is gone.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/World.h"

namespace web {

class Transfer;
class DownloadFiles;

class WebSystem final : public engine::System {
 public:
  WebSystem();
  ~WebSystem() override;
  WebSystem(const WebSystem&) = delete;
  WebSystem& operator=(const WebSystem&) = delete;

  void PreUpdate() override;

  // Waits at most `milliseconds` for socket activity of the running transfers or a step of
  // the file thread (or returns at once when there are none). For tools and tests that
  // pump frames as fast as the transfers allow, instead of spinning.
  void WaitForActivity(int milliseconds);
  // Transfers still running.
  std::size_t activeCount() const;

  // For Transfer only: joining and leaving the transfers that run; natively also the file
  // thread, and the downloads waiting for a step of it.
  bool Add(Transfer* t);
  void Remove(Transfer* t);
  DownloadFiles& Files();
  void Await(Transfer* t);
  void StopAwaiting(Transfer* t);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace web
