// The kit's host object in the scene, made from the template "GameAnalytics/AnalyticsHost"
// that ships among the resources. It writes the waiting batch when the game pauses its
// object or ends (the kit itself also writes batches as they fall due, host or not).
#pragma once

#include "engine/Component.h"

namespace analytics {

class AnalyticsHost : public engine::Component {
  ENGINE_COMPONENT(AnalyticsHost)
 public:
  static constexpr const char* TemplatePath = "GameAnalytics/AnalyticsHost";
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace analytics
