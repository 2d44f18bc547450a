// The analytics bridge: scene and level progress and the cross-promotion advertisements'
// impressions and clicks, as the mediation controller forwards them, passed on to the
// analytics kit. Each operation records its event first, then writes its log line.
#pragma once

#include <optional>
#include <string>

#include "analytics/Analytics.h"
#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/SceneFile.h"

namespace TolvarInteractive::Vantrel {

class VT_GameAnalytics : public engine::Component {
  ENGINE_COMPONENT(VT_GameAnalytics)
 public:
  // The service's name, at the start of every log line.
  static constexpr const char* ServiceName = "Analytics";

  // The kit's host object template; InitializeAnalytics loads it from the resources.
  engine::TemplateRef AnalyticsHost;

  void InitializeAnalytics();
  void SceneLoadEvent(const std::string& LevelName);
  void SceneLoadEvent(const std::string& LevelName, int LevelIndex);
  void LevelStartEvent(const std::string& LevelIndex);
  void LevelWinEvent(const std::string& LevelIndex);
  void LevelFailedEvent(const std::string& LevelIndex);
  void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
  void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);
  // An advertisement shown for a placement: `kind` "interstitial", "rewardedvideo" or
  // "banner", `network` "mediation" or "crosspromo".
  void PlacementAdShown(const std::string& kind, const std::string& network, const std::string& placement);

  // The kit's category of a cross-promotion advertisement type; nothing for REWARDED (and
  // for a value outside the enumeration), which records no advertisement event.
  static std::optional<analytics::AdType> CategoryOf(Shared::AdTypes adType);
  // "tolvarad" followed by the type's member name in lower case.
  static std::string SdkNameOf(Shared::AdTypes adType);

  template <class V>
  void VisitFields(V& v) {
    v("AnalyticsHost", AnalyticsHost);
  }
};

}  // namespace TolvarInteractive::Vantrel
