// The analytics kit's settings object: a game key and a secret key for each of its two
// platform slots (0: the first store's build, 1: the second's). Loaded once per world
// from the resource "GameAnalytics/Settings" when one is shipped, otherwise empty; the
// game may hand it other keys before it initialises the kit. The keys are opaque texts:
// the kit never looks inside them, and never logs or writes them anywhere.
#pragma once

#include <string>
#include <vector>

namespace analytics {

class Settings {
 public:
  static constexpr const char* ResourcePath = "GameAnalytics/Settings";
  static constexpr int kPlatformSlots = 2;

  // Always kPlatformSlots long (a resource with other counts is cut or filled).
  std::vector<std::string> gameKey = std::vector<std::string>(kPlatformSlots);
  std::vector<std::string> secretKey = std::vector<std::string>(kPlatformSlots);

  // The settings object of the current world, loaded on first use.
  static Settings& Load();
  // Out-of-range slots are ignored.
  void UpdateGameKey(int slot, const std::string& key);
  void UpdateSecretKey(int slot, const std::string& key);

  template <class V>
  void VisitFields(V& v) {
    v("gameKey", gameKey);
    v("secretKey", secretKey);
  }
};

}  // namespace analytics
