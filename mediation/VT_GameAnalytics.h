// The analytics bridge: scene and level progress and the cross-promotion advertisements'
// impressions and clicks, as the mediation controller forwards them. This build records
// nothing yet.
#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Component.h"

namespace TolvarInteractive::Vantrel {

class VT_GameAnalytics : public engine::Component {
  ENGINE_COMPONENT(VT_GameAnalytics)
 public:
  void InitializeAnalytics();
  void SceneLoadEvent(const std::string& LevelName);
  void SceneLoadEvent(const std::string& LevelName, int LevelIndex);
  void LevelStartEvent(const std::string& LevelIndex);
  void LevelWinEvent(const std::string& LevelIndex);
  void LevelFailedEvent(const std::string& LevelIndex);
  void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
  void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);

  template <class V>
  void VisitFields(V&) {}
};

}  // namespace TolvarInteractive::Vantrel
