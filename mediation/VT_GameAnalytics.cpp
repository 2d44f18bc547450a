#include "mediation/VT_GameAnalytics.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(TolvarInteractive::Vantrel::VT_GameAnalytics);

namespace TolvarInteractive::Vantrel {

void VT_GameAnalytics::InitializeAnalytics() {}
void VT_GameAnalytics::SceneLoadEvent(const std::string&) {}
void VT_GameAnalytics::SceneLoadEvent(const std::string&, int) {}
void VT_GameAnalytics::LevelStartEvent(const std::string&) {}
void VT_GameAnalytics::LevelWinEvent(const std::string&) {}
void VT_GameAnalytics::LevelFailedEvent(const std::string&) {}
void VT_GameAnalytics::CrossPromoAdDisplayed(Shared::AdTypes, const std::string&) {}
void VT_GameAnalytics::CrossPromoAdClicked(Shared::AdTypes, const std::string&) {}

}  // namespace TolvarInteractive::Vantrel
