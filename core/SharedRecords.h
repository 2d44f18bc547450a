// Small records shared across the framework and the ad layers.
#pragma once

#include <string>

namespace TolvarInteractive::Shared {

// A mediation key for one store platform ("Google", "Apple", "Amazon").
struct MediationData {
  std::string MediationKey;
  std::string Platform;

  template <class V>
  void VisitFields(V& v) {
    v("MediationKey", MediationKey);
    v("Platform", Platform);
  }
};

// The project's editor metadata file; it carries no fields the game reads.
struct ProjectMeta {
  template <class V>
  void VisitFields(V&) {}
};

}  // namespace TolvarInteractive::Shared
