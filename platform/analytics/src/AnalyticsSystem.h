// The kit's per-world state: whether it started, the batch waiting for the disk, the
// events accepted (for tests), and the journal file it appends to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "JournalWriter.h"
#include "analytics/Analytics.h"
#include "analytics/Upload.h"
#include "engine/World.h"

namespace analytics {

class AnalyticsSystem final : public engine::System {
 public:
  // Real seconds a batch waits before it is written.
  static constexpr double kBatchSeconds = 2.0;

  static AnalyticsSystem& Get();
  // The current world's system if it has one (never makes one: for the last hooks).
  static AnalyticsSystem* Find();
  ~AnalyticsSystem() override;

  void Start(int platformSlot);
  bool started() const { return started_; }
  void Accept(Event e);
  // Hands the waiting batch to the journal's writer and waits until every batch is on disk.
  void Flush();
  void LateUpdate() override;
  void ConfigureUpload(const UploadTarget& target);

  JournalWriter* journal() { return journal_.get(); }
  const std::vector<Event>& recorded() const { return recorded_; }
  size_t pending() const { return batchEvents_; }

 private:
  bool started_ = false;
  bool warnedNotStarted_ = false;
  std::unique_ptr<JournalWriter> journal_;  // appends off the frame thread
  std::string batch_;        // whole lines, each with its line feed
  size_t batchEvents_ = 0;
  double batchSince_ = 0;    // real time of the batch's first event
  std::vector<Event> recorded_;
  void HandOver();  // the waiting batch to the writer and the uploader, without waiting
  std::unique_ptr<Uploader> uploader_;  // when the batches also go to the product server
};

}  // namespace analytics
