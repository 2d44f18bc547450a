/*
 * Hands the menu component classes to the engine's registry, one Register call per class. Install
 * keeps no state of its own; the result lives in the registry that the caller passes in. A new
 * menu component needs both its include above and its own line in the list.
 */
#include "menus/Install.h"

#include "engine/Registry.h"
#include "menus/BrandLogo.h"
#include "menus/CoinBalanceLabel.h"
#include "menus/FadeEvents.h"
#include "menus/FadeSystem.h"
#include "menus/LUD_LevelSelection.h"
#include "menus/LUD_LoadingScreen.h"
#include "menus/LUD_MainMenu.h"
#include "menus/LUD_NotificationManager.h"
#include "menus/LUD_PlayerSelection.h"
#include "menus/LUD_SplashScreen.h"
#include "menus/LUD_StoreManager.h"
#include "menus/LockedLevelNotice.h"
#include "menus/ReminderSwitch.h"
#include "menus/RewardedVideoWait.h"
#include "menus/SpinningIcon.h"
#include "menus/SplashProgress.h"
#include "menus/StoreOpener.h"
#include "menus/ThemeBackground.h"

namespace trooper::menus {

// The calls follow the byte order of the class names, so the LUD_ classes come before
// LockedLevelNotice: 'U' sorts before 'o'.
void Install(engine::Registry& registry) {
  registry.Register<BrandLogo>();
  registry.Register<CoinBalanceLabel>();
  registry.Register<FadeEvents>();
  registry.Register<FadeSystem>();
  registry.Register<LUD_LevelSelection>();
  registry.Register<LUD_LoadingScreen>();
  registry.Register<LUD_MainMenu>();
  registry.Register<LUD_NotificationManager>();
  registry.Register<LUD_PlayerSelection>();
  registry.Register<LUD_SplashScreen>();
  registry.Register<LUD_StoreManager>();
  registry.Register<LockedLevelNotice>();
  registry.Register<ReminderSwitch>();
  registry.Register<RewardedVideoWait>();
  registry.Register<SpinningIcon>();
  registry.Register<SplashProgress>();
  registry.Register<StoreOpener>();
  registry.Register<ThemeBackground>();
}

}  // namespace trooper::menus
