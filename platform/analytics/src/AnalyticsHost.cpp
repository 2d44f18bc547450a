/*
 * Writes the waiting batch when the host is disabled or destroyed; Find avoids making a system
 * just to flush it.
 */
#include "analytics/AnalyticsHost.h"

#include "AnalyticsSystem.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(analytics::AnalyticsHost);

namespace analytics {

void AnalyticsHost::OnDisable() {
  if (AnalyticsSystem* s = AnalyticsSystem::Find()) s->Flush();
}

void AnalyticsHost::OnDestroy() {
  if (AnalyticsSystem* s = AnalyticsSystem::Find()) s->Flush();
}

}  // namespace analytics
