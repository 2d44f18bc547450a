// Where the mediation controller meets the cross-promotion component. That component is
// not part of this build yet, so every request here reports "not ready": nothing is
// started, nothing is ready to show, and a show is never handed over. When it arrives,
// these few operations are the only ones to wire.
#pragma once

#include "core/Enums.h"

namespace engine {
class GameObject;
}

namespace TolvarInteractive::Vantrel {

class CrossPromoLink {
 public:
  // Adds the component to the controller's object and initialises it; false when there
  // is none to add.
  static bool Start(engine::GameObject& host);
  static bool IsStarted();
  static bool IsInitialized();
  // Whether an advertisement of the kind is downloaded and ready to show.
  static bool IsReady(Shared::AdTypes type);
  static void Show(Shared::AdTypes type);
  static void ShowAt(Shared::AdTypes type, float x, float y);
  static void Destroy(Shared::AdTypes type);
};

}  // namespace TolvarInteractive::Vantrel
