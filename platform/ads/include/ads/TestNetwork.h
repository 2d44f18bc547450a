// The local test network behind ads::Mediation: how it behaves (data, so tests and
// designers can script it), what it was asked (every call, in order) and what it shows.
//
// Behaviour resource (any subset of the members, the rest keep their defaults):
//   {
//     "loadDelay": 0.5,                      real seconds from a load to its event
//     "bannerFillRate": 1.0,                 share of loads that fill, once the script ran out
//     "bannerFills": [{"fill": false, "error": "No fill"}, {"fill": true}],
//     "interstitialFillRate": 1.0, "interstitialFills": [],
//     "rewardedAvailable": true,             whether rewarded videos become available
//     "seed": 1,                             the fill rate's random sequence
//     "duckMixer": "Audio/MainMixer",        what a full-screen advertisement turns down
//     "duckParameter": "MusicDucking", "duckValue": 0.2
//   }
// A scripted entry is used by one load each, in order; then the fill rate decides.
//
// On screen: a banner strip of the requested size at the requested edge, below the native
// alerts; full-screen advertisements above them (a network's screen covers the whole app,
// its own dialogues included) and below the screen faders. An interstitial's close button
// appears after 3 s of real time; a rewarded video counts 5 s of real time down before it
// rewards and can be closed at any time, early without the reward. While a full-screen
// advertisement is up nothing under it takes a tap and the duck parameter is turned down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/Mediation.h"

namespace engine {
class GameObject;
}
namespace ui {
class Button;
}

namespace ads {

struct ScriptedFill {
  bool fill = true;
  std::string error = "No fill";  // the failure's text when fill is false

  template <class V>
  void VisitFields(V& v) {
    v("fill", fill);
    v("error", error);
  }
};

struct NetworkBehaviour {
  double loadDelay = 0.5;
  double bannerFillRate = 1.0;
  std::vector<ScriptedFill> bannerFills;
  double interstitialFillRate = 1.0;
  std::vector<ScriptedFill> interstitialFills;
  bool rewardedAvailable = true;
  uint32_t seed = 1;
  std::string duckMixer;
  std::string duckParameter;
  float duckValue = 0.2f;

  template <class V>
  void VisitFields(V& v) {
    v("loadDelay", loadDelay);
    v("bannerFillRate", bannerFillRate);
    v("bannerFills", bannerFills);
    v("interstitialFillRate", interstitialFillRate);
    v("interstitialFills", interstitialFills);
    v("rewardedAvailable", rewardedAvailable);
    v("seed", seed);
    v("duckMixer", duckMixer);
    v("duckParameter", duckParameter);
    v("duckValue", duckValue);
  }
};

// One call the agent received: its operation's name and its arguments as text.
struct AgentCall {
  std::string name;
  std::vector<std::string> args;
  // "LoadBanner(SMART, 2)"
  std::string Text() const;
};

enum class FullScreen { None, Interstitial, RewardedVideo };

// Seconds of real time before an interstitial can be closed, and of a rewarded video
// before it rewards.
constexpr double kInterstitialCloseAfter = 3.0;
constexpr double kRewardedVideoLength = 5.0;

class TestNetwork {
 public:
  // Replaces the behaviour (loads already under way keep their outcome).
  static void SetBehaviour(const NetworkBehaviour& behaviour);
  // Reads the behaviour from a JSON resource; false (and no change) when it is missing.
  static bool LoadBehaviour(const std::string& resourcePath);
  static const NetworkBehaviour& Behaviour();

  static const std::vector<AgentCall>& Calls();
  static std::vector<std::string> CallTexts();
  // How many calls of an operation were received.
  static int Count(const std::string& name);
  static void ClearCalls();

  // What is on screen.
  static bool BannerShown();
  // Puts a banner strip on screen at once, as a loaded and displayed banner would stand
  // (for pictures and layout checks); the next hide or destroy takes it away.
  static void PinBanner(BannerSize size, int position);
  static FullScreen Showing();
  // The full-screen advertisement's close button, once a person could tap it (null: none).
  static ui::Button* CloseControl();
  // A rewarded video on screen has earned its reward.
  static bool RewardEarned();
  // The overlay's root objects (null until first used), for screenshots and tests.
  static engine::GameObject* BannerObject();
  static engine::GameObject* FullScreenObject();
};

}  // namespace ads
