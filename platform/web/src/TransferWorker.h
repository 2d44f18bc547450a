// The thread that carries a web system's transfers: one libcurl multi handle, waited on
// with curl_multi_poll and woken when the frame hands over a job or cancels one. Jobs and
// their files are touched only here; the frame takes what ended, in the order it ended.
#pragma once

#include <curl/curl.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "CurlJob.h"

namespace web {

class TransferWorker {
 public:
  using Ended = std::pair<std::uint64_t, Outcome>;

  TransferWorker();
  // Stops the thread; the jobs still running end there, their partial files removed.
  ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  bool ok() const { return multi_ != nullptr; }
  void Add(std::uint64_t id, std::unique_ptr<CurlJob> job);
  // A cancelled job ends without an outcome.
  void Cancel(std::uint64_t id);
  // What ended since the last call, in order.
  std::vector<Ended> TakeEnded();
  // Waits at most `milliseconds` for something to end.
  void WaitForEnded(int milliseconds);

 private:
  void Run();
  // On the thread: takes in what the frame handed over; false once told to stop.
  bool TakeCommands();
  void Join(std::uint64_t id, std::unique_ptr<CurlJob> job);
  void Drop(std::uint64_t id);
  void Report(std::uint64_t id, Outcome outcome);

  CURLM* multi_ = nullptr;

  std::mutex m_;
  std::condition_variable endedCv_;
  std::vector<std::pair<std::uint64_t, std::unique_ptr<CurlJob>>> incoming_;
  std::vector<std::uint64_t> cancelled_;
  std::vector<Ended> ended_;
  bool stop_ = false;

  // The thread's own.
  std::map<std::uint64_t, std::unique_ptr<CurlJob>> running_;
  std::map<CURL*, std::uint64_t> byHandle_;

  std::thread thread_;
};

}  // namespace web
