// Records held by the project settings asset.
#pragma once

#include <cstdint>
#include <string>

#include "core/Enums.h"

namespace TolvarInteractive::Ludora::Settings {

using Shared::Brands;
using Shared::PlacementNames;
using Shared::PlacementTypes;
using Shared::ProjectCategory;

// The project's record on one store platform.
struct ProjectInfo {
  std::string ProjectName;
  Brands Brand = Brands::Strevon;
  ProjectCategory Category = ProjectCategory::Action;
  std::string BundleIdentifier;
  std::string Version;
  int32_t BuildCode = 0;

  ProjectInfo() = default;
  ProjectInfo(std::string projectName, Brands brand, ProjectCategory category, std::string bundleIdentifier)
      : ProjectName(std::move(projectName)),
        Brand(brand),
        Category(category),
        BundleIdentifier(std::move(bundleIdentifier)) {}

  template <class V>
  void VisitFields(V& v) {
    v("ProjectName", ProjectName);
    v("Brand", Brand);
    v("Category", Category);
    v("BundleIdentifier", BundleIdentifier);
    v("Version", Version);
    v("BuildCode", BuildCode);
  }
};

// Which advertisement one placement shows.
struct AdPlacements {
  bool Use = false;
  PlacementNames PlacementName = PlacementNames::MainMenu;
  PlacementTypes PlacementType = PlacementTypes::Network;

  AdPlacements() = default;
  AdPlacements(bool use, PlacementNames placementName, PlacementTypes placementType)
      : Use(use), PlacementName(placementName), PlacementType(placementType) {}

  template <class V>
  void VisitFields(V& v) {
    v("Use", Use);
    v("PlacementName", PlacementName);
    v("PlacementType", PlacementType);
  }
};

// A placement as the product server lists it: names as text, Use as a number.
struct AdPlacementsServer {
  std::string Placement;
  std::string PlacementType;
  int32_t Use = 0;

  template <class V>
  void VisitFields(V& v) {
    v("Placement", Placement);
    v("PlacementType", PlacementType);
    v("Use", Use);
  }
};

}  // namespace TolvarInteractive::Ludora::Settings
