// Where the mediation controller meets the cross-promotion component on its own object:
// the few operations the controller forwards. Without a started component every request
// reports "not ready": nothing is ready to show, and a show is never handed over.
#pragma once

#include "core/Enums.h"

namespace engine {
class GameObject;
}

namespace TolvarInteractive::Vantrel {

class CrossPromoLink {
 public:
  // Adds the component to the controller's object and initialises it.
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
