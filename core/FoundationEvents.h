// What the foundation announces to the layers above it, so that it never includes them:
// the mediation layer subscribes to these, the foundation only raises them.
//
// The layers subscribe once for the process (in their folder's Install, which the executable
// calls first); the events are not cleared by a process reset, so a subscription made at
// start-up serves every world. A component that subscribes removes itself when it goes.
#pragma once

#include "core/Enums.h"
#include "engine/Event.h"

namespace TolvarInteractive::Shared {

// The project settings' values for the mediation layer's settings.
struct MediationSettingsValues {
  Platforms platform = Platforms::Google;  // as the store knows it (UDP stays UDP)
  bool enableLogs = false;
  Brands brand = Brands::Strevon;
};

class FoundationEvents {
 public:
  // Raised when the project settings copy the project identity out (OverrideSharedData).
  static engine::Event<const MediationSettingsValues&>& MediationSettingsChanged();
  // Raised when the bootstrap has the project record and starts the mediation controller.
  static engine::Event<>& MediationStartRequested();
};

}  // namespace TolvarInteractive::Shared
