// The mediation layer's settings asset, loaded on first use from the resource
// "TolvarInteractive/Vantrel/VTSettings" (defaults when it is missing or unreadable).
// The project settings pass their platform, logging switch and brand to it at start-up;
// nothing is written back to the resource.
#pragma once

#include <memory>
#include <string>

#include "core/Enums.h"

namespace TolvarInteractive::Vantrel {

using Shared::Brands;
using Shared::Platforms;

class VTSettings {
 public:
  static constexpr const char* VTSettingsAssetName = "VTSettings";
  static constexpr const char* VTSettingsPath = "Resources/TolvarInteractive/Vantrel";
  static constexpr const char* VTSettingsAssetExtension = ".asset";
  static constexpr const char* ResourcePath = "TolvarInteractive/Vantrel/VTSettings";

  std::string UserSignature;
  Brands Brand = Brands::Strevon;
  Platforms Platform = Platforms::Google;
  bool Logs = false;

  // The loaded asset (null until the first Instance()).
  static inline std::unique_ptr<VTSettings> instance;
  static VTSettings& Instance();

  static const std::string& GetSignature() { return Instance().UserSignature; }
  static Brands GetBrand() { return Instance().Brand; }
  static Platforms GetPlatform() { return Instance().Platform; }
  static bool GetLogs() { return Instance().Logs; }

  static void SetBrand(Brands brand) { Instance().Brand = brand; }
  static void SetLogs(bool logs) { Instance().Logs = logs; }
  static void SetPlatform(Platforms platform) { Instance().Platform = platform; }

  template <class V>
  void VisitFields(V& v) {
    v("UserSignature", UserSignature);
    v("Brand", Brand);
    v("Platform", Platform);
    v("Logs", Logs);
  }
};

}  // namespace TolvarInteractive::Vantrel
