// The decoding thread of one video: opens the file, decodes the sound whole and the first
// picture, then keeps a small queue of decoded pictures ahead of the presentation time.
// The frame thread takes the pictures that are due and hands their buffers back, so a
// playing video allocates nothing per frame. Stopping interrupts FFmpeg's reads; a
// stopped worker is handed to Retire(), which joins it once its thread has returned, so
// the frame thread never waits for a decode in progress.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MediaFile.h"

namespace video::detail {

class DecodeWorker {
 public:
  static constexpr size_t kQueuePictures = 4;

  struct Opened {
    StreamInfo info;
    Picture first;
    Sound sound;
    std::string soundError;  // the sound could not be decoded: the video plays without it
  };
  enum class OpenState { Pending, Ready, Failed };

  DecodeWorker(std::string path, bool wantSound);
  ~DecodeWorker();  // stops and joins
  DecodeWorker(const DecodeWorker&) = delete;
  DecodeWorker& operator=(const DecodeWorker&) = delete;

  // --- frame thread ---
  // With `wait`, returns only once the open has finished (lockstep).
  OpenState openState(bool wait);
  // The opening's result, moved out (once, after Ready).
  Opened TakeOpened();
  // What the frame thread learns with each take.
  struct Status {
    bool failed = false;    // the decoding failed (the message in `error`)
    bool finished = false;  // the stream has ended and every picture was taken
    bool busy = false;      // the worker held the queue: nothing was taken, try next frame
    std::string error;
  };
  // Moves the newest queued picture due at `t` (time <= t) into `out`; the buffer `out`
  // held goes back to the worker, as do older due pictures (overtaken). Returns how many
  // pictures were taken. Without `wait` it never blocks: when the worker holds the queue
  // at that moment it takes nothing (`busy`). With `wait` (lockstep) it first waits until
  // the worker can tell: a picture after `t` is queued, or the end, or a failure.
  size_t TakeDue(double t, Picture& out, bool wait, Status& status);
  // The stream has ended and every picture was taken.
  bool finished();
  bool failed();
  std::string failure();
  // Back to the first picture: the queue is emptied and refilled from the start.
  void Rewind();
  void RequestStop();

  // Pictures decoded so far, and the worker thread's processor time.
  std::uint64_t picturesDecoded() const { return decoded_.load(std::memory_order_relaxed); }
  double cpuSeconds() const { return double(cpuNanos_.load(std::memory_order_relaxed)) * 1e-9; }
  // The thread has returned (a join will not wait).
  bool done() const { return done_.load(std::memory_order_acquire); }

 private:
  void Run();
  bool Decisive(double t) const;  // under the lock
  void RecordCpu();

  const std::string path_;
  const bool wantSound_;
  std::mutex m_;
  std::condition_variable cv_;
  std::atomic<bool> stop_{false};
  OpenState open_ = OpenState::Pending;
  Opened opened_;
  std::deque<Picture> queue_;
  std::vector<std::vector<std::uint8_t>> spare_;
  bool ended_ = false;
  bool failed_ = false;
  bool rewind_ = false;
  std::uint64_t generation_ = 0;
  std::string error_;
  std::atomic<std::uint64_t> decoded_{0};
  std::atomic<std::int64_t> cpuNanos_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Takes a worker whose video is no longer wanted: asks it to stop and joins it once its
// thread has returned (at a later call, or at JoinRetired()).
void Retire(std::unique_ptr<DecodeWorker> worker);
// Joins the retired workers that have finished; with `wait`, all of them.
void JoinRetired(bool wait);
size_t RetiredCount();

}  // namespace video::detail
