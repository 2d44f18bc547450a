// The analytics kit: progression events (start, complete, fail, with one or two texts)
// and advertisement events (shown or clicked, a category, the name of the advertising
// SDK, a placement).
//
//   analytics::Analytics::Initialize();   // reads the keys of the settings object
//   analytics::Analytics::AddProgressionEvent(analytics::ProgressionStatus::Complete, "3");
//
// Accepted events are appended as JSON lines to the journal in the persistent data folder
// (Journal.h). They are written in batches: a batch goes to disk once its first event is
// 2 s of real time old, on Flush() and when the world ends, each batch with one append of
// whole lines. A crash therefore loses at most the batch not yet written, and never what
// was written before it. Every accepted event is also kept in memory (Recorded).
//
// As a real kit does, it refuses to start without both keys of its platform slot, and
// drops (with a warning) the events that arrive before it has started.
#pragma once

#include <string>
#include <vector>

#include "analytics/Upload.h"

namespace analytics {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, Clicked };
enum class AdType { Video, RewardedVideo, Interstitial, OfferWall, Banner };

// Names as written in the journal: "start", "complete", "fail"; "show", "clicked";
// "video", "rewardedvideo", "interstitial", "offerwall", "banner".
const char* ToName(ProgressionStatus s);
const char* ToName(AdAction a);
const char* ToName(AdType t);
bool FromName(const std::string& name, ProgressionStatus& out);
bool FromName(const std::string& name, AdAction& out);
bool FromName(const std::string& name, AdType& out);

struct Event {
  enum class Kind { SessionStart, Progression, Ad };
  Kind kind = Kind::Progression;
  long long timestamp = 0;  // seconds since 1970 (UTC), as the device's clock says
  // Progression events.
  ProgressionStatus status = ProgressionStatus::Start;
  std::vector<std::string> progression;  // one or two texts
  // Advertisement events.
  AdAction action = AdAction::Show;
  AdType adType = AdType::Banner;
  std::string sdkName;
  std::string placement;
};

class Analytics {
 public:
  // Starts the kit with the keys of `platformSlot` in the settings object (the slot of the
  // store the build is for). Refused, with a warning, when either key is empty or the slot
  // does not exist; a second call does nothing. Writes a session-start line.
  static void Initialize(int platformSlot = 0);
  static bool IsInitialized();

  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02);
  static void AddAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement);

  // Sends every batch written from now on to the product server as well (Upload.h), from a
  // thread of its own; batches left from an earlier run go first. A second call does nothing.
  static void ConfigureUpload(const UploadTarget& target);

  // Writes the waiting batch now and returns once every batch is in the journal. Batches
  // otherwise go to the journal from a writer thread of the kit's.
  static void Flush();
  // For tests: a held journal writer appends nothing until released (Flush still writes);
  // AwaitJournalWriter returns once it has nothing left to do (it logs nothing).
  static void HoldJournalWriter(bool held);
  static void AwaitJournalWriter();
  // Every event accepted in this world, in order (tests).
  static const std::vector<Event>& Recorded();
  // Events accepted but not written yet.
  static size_t Pending();
};

}  // namespace analytics
