#include "AnalyticsSystem.h"

#include "UploadTransport.h"
#include "analytics/Journal.h"
#include "analytics/Settings.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace analytics {

AnalyticsSystem& AnalyticsSystem::Get() { return engine::World::Get().GetOrAddSystem<AnalyticsSystem>(); }

AnalyticsSystem* AnalyticsSystem::Find() {
  engine::World* w = engine::World::Current();
  return w ? w->GetSystem<AnalyticsSystem>() : nullptr;
}

// The world's end is the game's end: what is waiting goes to disk (and to the outbox, whose
// batches the next run sends).
AnalyticsSystem::~AnalyticsSystem() {
  Flush();
  if (uploader_) {
    uploader_->Stop();
    uploader_->Step();  // only keeps what was handed over: a stopped uploader sends nothing
  }
}

void AnalyticsSystem::ConfigureUpload(const UploadTarget& target) {
  if (uploader_) return;
  if (const std::string why = detail::UploadUnavailableReason(); !why.empty()) {
    engine::Log::Info("Analytics: " + why + "; events stay in the journal");
    return;
  }
  uploader_ = std::make_unique<Uploader>(engine::Application::persistentDataPath(), target, UploadLimits{}, [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  });
  uploader_->StartThread();
}

void AnalyticsSystem::Start(int platformSlot) {
  if (started_) return;
  const Settings& s = Settings::Load();
  if (platformSlot < 0 || platformSlot >= Settings::kPlatformSlots) {
    engine::Log::Warning("Analytics: there is no platform slot " + std::to_string(platformSlot) + "; not started");
    return;
  }
  // Which key is missing, never what a key holds.
  const bool noGame = s.gameKey[platformSlot].empty(), noSecret = s.secretKey[platformSlot].empty();
  if (noGame || noSecret) {
    engine::Log::Warning(std::string("Analytics: the settings have no ") +
                         (noGame && noSecret ? "game key and no secret key" : noGame ? "game key" : "secret key") +
                         " for platform slot " + std::to_string(platformSlot) + "; not started");
    return;
  }
  journal_ = std::make_unique<JournalWriter>(JournalFile(engine::Application::persistentDataPath(), kJournalRollover));
  started_ = true;
  engine::Log::Info("Analytics: started (platform slot " + std::to_string(platformSlot) + "), journal " +
                    journal_->path());
  Event session;
  session.kind = Event::Kind::SessionStart;
  Accept(std::move(session));
}

void AnalyticsSystem::Accept(Event e) {
  if (!started_) {
    if (!warnedNotStarted_)
      engine::Log::Warning("Analytics: events before the kit was initialised are dropped");
    warnedNotStarted_ = true;
    return;
  }
  // The world's calendar: the system's in a game, the run's own in a headless or test run.
  e.timestamp = static_cast<long long>(engine::World::Get().wallClock().Now());
  if (batchEvents_ == 0) batchSince_ = engine::World::Get().unscaledTime();
  batch_ += EncodeLine(e);
  ++batchEvents_;
  recorded_.push_back(std::move(e));
}

void AnalyticsSystem::HandOver() {
  if (!journal_ || batch_.empty()) return;
  if (uploader_) uploader_->Enqueue(batch_);
  journal_->Submit(std::move(batch_));
  batch_.clear();
  batchEvents_ = 0;
}

void AnalyticsSystem::Flush() {
  HandOver();
  if (journal_) journal_->Drain();
}

void AnalyticsSystem::LateUpdate() {
  if (!journal_) return;
  journal_->ReportFailures();
  // A hair of slack: the clock advances in float frame steps.
  if (batchEvents_ > 0 && engine::World::Get().unscaledTime() - batchSince_ >= kBatchSeconds - 1e-9) HandOver();
}

}  // namespace analytics
