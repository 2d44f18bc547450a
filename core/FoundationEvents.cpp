#include "core/FoundationEvents.h"

namespace TolvarInteractive::Shared {

// Function-local statics: other files subscribe during static initialisation, in an
// order the language leaves open.
engine::Event<const MediationSettingsValues&>& FoundationEvents::MediationSettingsChanged() {
  static engine::Event<const MediationSettingsValues&> e;
  return e;
}

engine::Event<>& FoundationEvents::MediationStartRequested() {
  static engine::Event<> e;
  return e;
}

}  // namespace TolvarInteractive::Shared
