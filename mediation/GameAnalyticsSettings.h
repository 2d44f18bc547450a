// The analytics kit's settings object: a game key and a secret key for each of its two
// platform slots (0: the first store, 1: the second). Loaded once from the resource
// "GameAnalytics/Settings" when one is shipped, otherwise empty; the mediation settings
// hand it the keys of the identifiers exchange. The keys are never logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace TolvarInteractive::Vantrel {

class GameAnalyticsSettings {
 public:
  static constexpr const char* ResourcePath = "GameAnalytics/Settings";
  static constexpr int kPlatformSlots = 2;

  // Always kPlatformSlots long (a resource with other counts is cut or filled).
  std::vector<std::string> gameKey = std::vector<std::string>(kPlatformSlots);
  std::vector<std::string> secretKey = std::vector<std::string>(kPlatformSlots);

  // The process's settings object, loaded on first use.
  static GameAnalyticsSettings& Load();
  // Out-of-range slots are ignored.
  void UpdateGameKey(int slot, const std::string& key);
  void UpdateSecretKey(int slot, const std::string& key);

  template <class V>
  void VisitFields(V& v) {
    v("gameKey", gameKey);
    v("secretKey", secretKey);
  }

 private:
  static inline std::unique_ptr<GameAnalyticsSettings> instance_;
  friend void ResetGameAnalyticsSettings();
};

}  // namespace TolvarInteractive::Vantrel
