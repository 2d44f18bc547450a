/*
 * Keeps one world's simulated advertising agent and turns requests into delayed events. Work
 * passed to Later waits in owed_ until PreUpdate finds it due in a later frame, so it never runs
 * inside the call that asked for it. Showing a full-screen advertisement draws the overlay and
 * turns the mixer down; Tick then advances the countdown and grants the reward, and
 * CloseFullScreen ends the showing and queues the closing events. Changes to rewarded availability
 * carry a generation number: a newer change raises it, and an older callback that finds a mismatch
 * does nothing.
 */
#include "AdsSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"
#include "sound/AudioMixer.h"

namespace ads {

// The class declares behaviour before random_, so the seed is already set when random_ is built
// from it.
AdsSystem::AdsSystem() : random_(behaviour.seed) {}

AdsSystem& AdsSystem::Get() { return engine::World::Get().GetOrAddSystem<AdsSystem>(); }

// Reseeding makes the random fills repeat for the same seed. While a rewarded video is on screen
// nothing is scheduled here, because CloseFullScreen reads the new behaviour itself.
void AdsSystem::Configure(const NetworkBehaviour& b) {
  behaviour = b;
  bannerScript_ = interstitialScript_ = 0;
  random_.seed(behaviour.seed);
  // An agent that runs already follows the new availability after a load's delay.
  if (initialized && fullScreen.kind != FullScreen::RewardedVideo && rewardedAvailable != behaviour.rewardedAvailable) {
    const unsigned generation = ++rewardedGeneration;
    const bool available = behaviour.rewardedAvailable;
    Later(behaviour.loadDelay, [this, generation, available] {
      if (generation != rewardedGeneration) return;
      rewardedAvailable = available;
      events.rewardedVideoAvailabilityChanged.Invoke(available);
    });
  }
}

void AdsSystem::Record(std::string name, std::vector<std::string> args) {
  calls.push_back({std::move(name), std::move(args)});
}

void AdsSystem::Later(double delay, std::function<void()> fn) {
  engine::World& w = engine::World::Get();
  // A delay of 0 asked in frame 10 is due at once, but the stored frame number holds it back until
  // frame 11.
  owed_.push_back({w.frameCount(), w.unscaledTime() + std::max(0.0, delay), std::move(fn)});
}

ScriptedFill AdsSystem::NextFill(bool banner) {
  const std::vector<ScriptedFill>& script = banner ? behaviour.bannerFills : behaviour.interstitialFills;
  size_t& next = banner ? bannerScript_ : interstitialScript_;
  // Scripted outcomes are used up first, one per load. After that the rate decides: at 0.3 a draw
  // of 0.25 fills and a draw of 0.3 does not.
  if (next < script.size()) return script[next++];
  const double rate = banner ? behaviour.bannerFillRate : behaviour.interstitialFillRate;
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  ScriptedFill outcome;
  // A rate of 1 always fills and 0 never does, whatever the draw.
  outcome.fill = rate >= 1.0 || (rate > 0.0 && draw(random_) < rate);
  return outcome;
}

void AdsSystem::Duck(bool on) {
  // Turning down twice would store the lowered value in duckedFrom and lose the level to restore.
  if (on == fullScreen.ducked) return;
  if (behaviour.duckMixer.empty() || behaviour.duckParameter.empty()) return;
  sound::AudioMixerPtr mixer = sound::AudioMixer::Load(behaviour.duckMixer);
  if (!mixer) return;  // the load logged why
  if (on) {
    float before = 1;
    if (!mixer->GetFloat(behaviour.duckParameter, before)) {
      engine::Log::Warning("Test network: mixer " + behaviour.duckMixer + " has no parameter " +
                           behaviour.duckParameter + " to turn down");
      return;
    }
    fullScreen.duckedFrom = before;
    mixer->SetFloat(behaviour.duckParameter, behaviour.duckValue);
  } else {
    mixer->SetFloat(behaviour.duckParameter, fullScreen.duckedFrom);
  }
  fullScreen.ducked = on;
}

void AdsSystem::CloseFullScreen() {
  const FullScreen kind = fullScreen.kind;
  if (kind == FullScreen::None) return;
  overlay.HideFullScreen();
  // Must come before the state is reset, since it reads ducked and duckedFrom from it.
  Duck(false);
  fullScreen = {};
  if (kind == FullScreen::Interstitial) {
    Later(0, [this] { events.interstitialClosed.Invoke(); });
    return;
  }
  // Queued ahead of the next load, so the closing event comes first even when loadDelay is 0.
  Later(0, [this] { events.rewardedVideoClosed.Invoke(); });
  if (!behaviour.rewardedAvailable) return;
  // The next video loads in the background.
  const unsigned generation = ++rewardedGeneration;
  Later(behaviour.loadDelay, [this, generation] {
    if (generation != rewardedGeneration || !behaviour.rewardedAvailable) return;
    rewardedAvailable = true;
    events.rewardedVideoAvailabilityChanged.Invoke(true);
  });
}

void AdsSystem::ShowFullScreen(FullScreen kind) {
  fullScreen = {};
  fullScreen.kind = kind;
  fullScreen.shownAt = engine::World::Get().unscaledTime();
  overlay.ShowFullScreen(kind, [this] { CloseFullScreen(); });
  Duck(true);
}

void AdsSystem::Tick() {
  if (fullScreen.kind == FullScreen::None) return;
  if (!overlay.fullScreenRoot()) {
    // A new world or a destroy took the overlay: the advertisement is gone with it.
    CloseFullScreen();
    return;
  }
  const double elapsed = engine::World::Get().unscaledTime() - fullScreen.shownAt;
  if (fullScreen.kind == FullScreen::RewardedVideo && !fullScreen.rewarded && elapsed >= kRewardedVideoLength) {
    // Set once per showing, so the reward event is not queued again in later frames.
    fullScreen.rewarded = true;
    Later(0, [this] { events.rewardedVideoRewarded.Invoke("DefaultRewardedVideo"); });
  }
  overlay.Refresh(fullScreen.kind, elapsed, fullScreen.rewarded);
}

void AdsSystem::PreUpdate() {
  // Owed since an earlier frame and due by now, in the order asked; what they ask waits.
  engine::World& w = engine::World::Get();
  const int frame = w.frameCount();
  const double now = w.unscaledTime();
  std::vector<Owed> due;
  auto isDue = [frame, now](const Owed& o) { return o.askedInFrame < frame && o.dueAt <= now; };
  auto firstLater = std::stable_partition(owed_.begin(), owed_.end(), isDue);
  // The due entries leave owed_ before any of them runs, because a callback may call Later and
  // grow that vector.
  due.assign(std::make_move_iterator(owed_.begin()), std::make_move_iterator(firstLater));
  owed_.erase(owed_.begin(), firstLater);
  for (auto& o : due) o.fn();
  Tick();
}

}  // namespace ads
