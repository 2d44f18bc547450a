/*
 * Hands the public static calls to the AnalyticsSystem of the current world, where all state
 * lives. The three event methods fill only the fields of their kind and leave the rest at their
 * defaults, then pass the event to Accept, which drops it until Start has succeeded.
 */
#include "analytics/Analytics.h"

#include "AnalyticsSystem.h"

namespace analytics {

void Analytics::Initialize(int platformSlot) { AnalyticsSystem::Get().Start(platformSlot); }
bool Analytics::IsInitialized() { return AnalyticsSystem::Get().started(); }

// The timestamp stays 0 here; Accept sets it from the world's clock once the event is accepted.
void Analytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01) {
  Event e;
  e.kind = Event::Kind::Progression;
  e.status = status;
  e.progression = {progression01};
  AnalyticsSystem::Get().Accept(std::move(e));
}

void Analytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02) {
  Event e;
  e.kind = Event::Kind::Progression;
  e.status = status;
  e.progression = {progression01, progression02};
  AnalyticsSystem::Get().Accept(std::move(e));
}

void Analytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) {
  Event e;
  e.kind = Event::Kind::Ad;
  e.action = action;
  e.adType = type;
  e.sdkName = sdkName;
  e.placement = placement;
  AnalyticsSystem::Get().Accept(std::move(e));
}

void Analytics::ConfigureUpload(const UploadTarget& target) { AnalyticsSystem::Get().ConfigureUpload(target); }
void Analytics::Flush() { AnalyticsSystem::Get().Flush(); }
// The writer exists only after a successful Start, so a hold asked for earlier has no effect and
// is not remembered.
void Analytics::HoldJournalWriter(bool held) {
  if (JournalWriter* w = AnalyticsSystem::Get().journal()) w->Hold(held);
}
void Analytics::AwaitJournalWriter() {
  if (JournalWriter* w = AnalyticsSystem::Get().journal()) w->AwaitIdle();
}
const std::vector<Event>& Analytics::Recorded() { return AnalyticsSystem::Get().recorded(); }
size_t Analytics::Pending() { return AnalyticsSystem::Get().pending(); }

}  // namespace analytics
