// The analytics upload carries the owner's signature like every product-server request, so
// it follows the same transport rule.
#include <gtest/gtest.h>

#include <string>

#include "analytics/Analytics.h"
#include "analytics/Settings.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/WorldFixture.h"
#include "mediation/VTSettings.h"
#include "mediation/VT_GameAnalytics.h"

namespace {

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Platforms;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Vantrel::VT_GameAnalytics;
using TolvarInteractive::Vantrel::VTSettings;

class AnalyticsUploadGuardTest : public testing_support::WorldTest {};

TEST_F(AnalyticsUploadGuardTest, NoUploadToAnAddressThatMayNotCarryTheSignature) {
  SharedUtils::ProjectID() = 7;
  VTSettings::SetPlatform(Platforms::Google);
  analytics::Settings::Load().UpdateGameKey(0, "g0");
  analytics::Settings::Load().UpdateSecretKey(0, "s0");
  LUDSettings::Instance().ServerBaseURL = "http://products.example.com";
  world->CreateObject("Vantrel")->AddComponent<VT_GameAnalytics>()->InitializeAnalytics();
  // The kit itself still runs and journals; only the upload is refused.
  EXPECT_TRUE(analytics::Analytics::IsInitialized());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "VT_GameAnalytics: not sending the project signature to http://products.example.com/analytics/batch "
            "(only https, or http to the loopback host)");
}

}  // namespace
