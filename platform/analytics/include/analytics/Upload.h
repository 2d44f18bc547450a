// The analytics upload: the journal's batches also go to the maker's product server,
//   POST <base>/analytics/batch?ProjectId=N&BatchId=ID, header "Signature", body: JSON lines.
// Each batch is first kept as a file of its own in "AnalyticsOutbox" in the data folder (named
// by its sequence and its batch id, so a batch sent again after a lost reply or a restart
// keeps its id and the server stores it once). Sending goes oldest first; a failure (no
// connection, a server error) waits 1 s, then twice as long each time up to a minute; a batch
// the server refuses as malformed, unsigned or too large is dropped, not retried. What waits is bounded
// (5 MiB): past it the oldest batches are dropped, and counted.
//
// The files and the network are the uploader's own thread's: the frame thread only hands
// batches over (Enqueue), so it never waits on the disk or the network.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace analytics {

struct UploadTarget {
  std::string baseUrl;  // scheme and host, as the product server's other requests use
  long long projectId = -1;
  std::string signature;
};

struct UploadLimits {
  std::size_t outboxBytes = 5 * 1024 * 1024;
  std::size_t batchBytes = 48 * 1024;  // a batch is cut at a line past this (the server takes 64 KiB)
  double firstBackoffSeconds = 1.0;
  double maxBackoffSeconds = 60.0;
  long timeoutSeconds = 30;
};

class Uploader {
 public:
  using Clock = std::function<double()>;  // seconds, for the backoff
  Uploader(std::string dataFolder, UploadTarget target, UploadLimits limits, Clock clock);
  ~Uploader();
  Uploader(const Uploader&) = delete;
  Uploader& operator=(const Uploader&) = delete;

  // Any thread: hands over whole lines (each with its line feed) to be sent.
  void Enqueue(std::string lines);
  // One pass on the calling thread: keeps what was handed over in the outbox (dropping the
  // oldest past the bound), then, unless a backoff runs, sends the oldest batches until one
  // fails. Returns how many were sent.
  int Step();
  // A thread that steps whenever a batch arrives or a backoff ends; Stop() ends it (an upload
  // under way is cut).
  void StartThread();
  void Stop();

  struct Counters {
    std::size_t sent = 0, refused = 0, failures = 0, droppedBatches = 0, droppedEvents = 0, attempts = 0;
  };
  Counters counters() const;
  std::size_t waitingBytes() const;  // in the outbox and handed over

 private:
  struct Pending {
    std::string name;  // "<sequence>-<batch id>.jsonl"
    std::size_t bytes = 0, events = 0;
  };
  // The reply's status, 0 when there was no reply.
  long Send(const std::string& batchId, const std::string& lines);
  void KeepHandedOver();
  void LoadOutbox();
  void DropOldestPastBound();

  std::string folder_;
  UploadTarget target_;
  UploadLimits limits_;
  Clock clock_;
  std::string device_;  // this run's random prefix of its batch ids
  unsigned long long next_ = 1;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> handedOver_;
  std::size_t handedOverBytes_ = 0;
  std::deque<Pending> outbox_;  // oldest first
  std::size_t outboxBytes_ = 0;
  Counters counters_;
  double notBefore_ = 0, backoff_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace analytics
