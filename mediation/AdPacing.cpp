#include "mediation/AdPacing.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/Enum.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "mediation/VTSettings.h"
#include "native/Alerts.h"

namespace TolvarInteractive::Vantrel {

namespace {

constexpr double kHour = 3600;

struct PacingState {
  bool loaded = false;
  double playSeconds = 0;
  bool graceOver = false;
  int lossesInARow = 0;
  bool lossBeforeRetry = false;  // lost, and the retry (or another scene) has not begun
  std::string from, to;  // the last scene change
};
// The world's pacing record, read from the preferences on first use there.
PacingState& Pacing() { return engine::World::Get().State<PacingState>(); }

void Load() {
  if (Pacing().loaded) return;
  Pacing().loaded = true;
  Pacing().playSeconds = std::max(0.0f, engine::Preferences::GetFloat(AdPacing::kPlaySecondsKey, 0));
  Pacing().graceOver = engine::Preferences::GetInt(AdPacing::kGraceOverKey, 0) == 1;
}

const AdPacingSettings& Rules() { return VTSettings::GetPacing(); }

void EndGrace() {
  if (Pacing().graceOver) return;
  Pacing().graceOver = true;
  engine::Preferences::SetInt(AdPacing::kGraceOverKey, 1);
  AdPacing::Save();
}

// Payout times (seconds since 1970) within the last hour, oldest first. A damaged entry
// is dropped; a time in the future (a clock set back) counts as now.
std::vector<double> RecentRewards() {
  std::vector<double> out;
  const double now = engine::Time::wallTime();
  std::istringstream in(engine::Preferences::GetString(AdPacing::kRewardsKey, ""));
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const double t = std::strtod(item.c_str(), &end);
    if (item.empty() || *end != '\0' || !(t > 0)) continue;
    const double at = std::min(t, now);
    if (now - at < kHour) out.push_back(at);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void StoreRewards(const std::vector<double>& times) {
  std::ostringstream out;
  out.precision(15);
  for (size_t i = 0; i < times.size(); ++i) out << (i ? "," : "") << times[i];
  engine::Preferences::SetString(AdPacing::kRewardsKey, out.str());
}

// The player selection of survival mode goes back to the main menu.
bool IsBackFromSelection(const std::string& from, const std::string& to) {
  return (from == "LevelSelection" && to == "MainMenu") ||
         (from == "PlayerSelection" && (to == "LevelSelection" || to == "MainMenu"));
}

// Whether the player just came back to `here` from a selection screen. A scene's components
// may ask while the scene is being built, before its change is announced: then the scene
// being left is the last one announced.
bool CameBackTo(const std::string& here) {
  if (here == Pacing().to) return IsBackFromSelection(Pacing().from, here);
  engine::World* w = engine::World::Current();
  return w && w->activeScene().name() == here && IsBackFromSelection(Pacing().to, here);
}

}  // namespace

bool AdPacing::InGracePeriod() {
  Load();
  return !Pacing().graceOver && Pacing().playSeconds < Rules().GraceSeconds;
}

int AdPacing::LossesInARow() { return Pacing().lossesInARow; }

double AdPacing::PlaySeconds() {
  Load();
  return Pacing().playSeconds;
}

std::string AdPacing::HoldBack(PlacementNames placement) {
  const AdPacingSettings& r = Rules();
  if (r.GracePeriod && InGracePeriod()) return "grace period";
  if (r.QuietMoments) {
    if (placement == PlacementNames::PauseScreen) return "pause";
    if (native::Alerts::Current()) return "alert up";
    if (CameBackTo(std::string(engine::ToName(placement)))) return "back from a selection";
  }
  if (r.LossRetryRule && placement == PlacementNames::LevelFailed) {
    const int every = std::max(1, r.LossesPerInterstitial);
    if (Pacing().lossesInARow % every != 0) return "loss before a retry";
  }
  // A retry through the loading screen is still between the loss and the retry: the
  // level-failed placement is the one the rule lets through.
  if (r.LossRetryRule && placement == PlacementNames::LoadingScreen && Pacing().lossBeforeRetry)
    return "loss before a retry";
  return {};
}

void AdPacing::LevelWon(int level) {
  Pacing().lossesInARow = 0;
  Pacing().lossBeforeRetry = false;
  if (level >= Rules().GraceLevel) {
    Load();
    EndGrace();
  }
}

void AdPacing::LevelLost() {
  ++Pacing().lossesInARow;
  Pacing().lossBeforeRetry = true;
}

void AdPacing::AddPlayTime(double seconds) {
  if (!(seconds > 0)) return;
  Load();
  Pacing().playSeconds += seconds;
  if (!Pacing().graceOver && Pacing().playSeconds >= Rules().GraceSeconds) EndGrace();
}

void AdPacing::SceneChanged(const std::string& from, const std::string& to) {
  Pacing().from = from;
  Pacing().to = to;
  if (to != "LoadingScreen") Pacing().lossBeforeRetry = false;
  if (Pacing().loaded) Save();
}

void AdPacing::Save() {
  Load();
  engine::Preferences::SetFloat(kPlaySecondsKey, static_cast<float>(Pacing().playSeconds));
}

bool AdPacing::MayReward() { return NextRewardIn() <= 0; }

double AdPacing::NextRewardIn() {
  const AdPacingSettings& r = Rules();
  if (!r.RewardedCap) return 0;
  const std::vector<double> recent = RecentRewards();
  const size_t cap = static_cast<size_t>(std::max(0, r.RewardsPerHour));
  if (recent.size() < cap) return 0;
  if (cap == 0) return kHour;
  // The oldest payout that keeps the count at the cap must leave the hour first.
  const double frees = recent[recent.size() - cap] + kHour;
  return std::max(0.0, frees - engine::Time::wallTime());
}

void AdPacing::RewardPaid() {
  if (!Rules().RewardedCap) return;
  std::vector<double> recent = RecentRewards();
  recent.push_back(engine::Time::wallTime());
  StoreRewards(recent);
}

}  // namespace TolvarInteractive::Vantrel
