// The analytics kit's settings object, as the mediation settings see it: they hand it the
// game and secret keys of the identifiers exchange (platform slot 0 the first store's,
// slot 1 the second's). The kit owns it and reads it when it starts.
#pragma once

#include "analytics/Settings.h"

namespace TolvarInteractive::Vantrel {

using GameAnalyticsSettings = analytics::Settings;

}  // namespace TolvarInteractive::Vantrel
