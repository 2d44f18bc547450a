// The test network's per-world state: what it was told, what it has loaded, the events it
// owes, and the overlay that draws its advertisements. Made on first use in a world; a new
// world is a fresh agent.
#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "AdOverlay.h"
#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "engine/World.h"

namespace ads {

class AdsSystem : public engine::System {
 public:
  AdsSystem();
  static AdsSystem& Get();

  void PreUpdate() override;

  void Record(std::string name, std::vector<std::string> args = {});
  // Runs `fn` at the start of the first frame after this one at which `delay` real
  // seconds have passed.
  void Later(double delay, std::function<void()> fn);
  // Whether the next load of a kind fills, and the error text when it does not.
  ScriptedFill NextFill(bool banner);

  void ShowFullScreen(FullScreen kind);
  void CloseFullScreen();

  // Takes a new behaviour: its scripts start from their first entry.
  void Configure(const NetworkBehaviour& b);

  NetworkBehaviour behaviour;
  std::vector<AgentCall> calls;
  MediationEvents events;
  bool initialized = false;
  bool consent = false;
  bool paused = false;
  std::map<std::string, std::string> metadata;

  enum class Load { None, Loading, Loaded };
  struct BannerState {
    Load state = Load::None;
    unsigned generation = 0;  // a load finishing after a newer load or a destroy is dropped
    BannerSize size = BannerSize::SMART;
    int position = kBannerBottom;
    bool visible = false;
  } banner;
  struct InterstitialState {
    Load state = Load::None;
    unsigned generation = 0;
  } interstitial;
  bool rewardedAvailable = false;
  unsigned rewardedGeneration = 0;

  struct FullScreenState {
    FullScreen kind = FullScreen::None;
    double shownAt = 0;  // real seconds
    bool rewarded = false;
    bool ducked = false;
    float duckedFrom = 1;
  } fullScreen;

  AdOverlay overlay;

 private:
  void Duck(bool on);
  void Tick();

  struct Owed {
    int askedInFrame;
    double dueAt;
    std::function<void()> fn;
  };
  std::vector<Owed> owed_;
  size_t bannerScript_ = 0, interstitialScript_ = 0;
  std::mt19937 random_;
};

}  // namespace ads
