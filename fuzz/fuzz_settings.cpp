// The settings assets: an input is the text of both settings resources (the framework's and
// the mediation's). Bad values are logged and the defaults kept.
#include "FuzzSupport.h"
#include "core/LUDSettings.h"
#include "mediation/VTSettings.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Vantrel::VTSettings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::Scratch::Get().Write(std::string("assets/Resources/") + LUDSettings::ResourcePath + ".json", text);
  fuzz::Scratch::Get().Write(std::string("assets/Resources/") + VTSettings::ResourcePath + ".json", text);
  fuzz::FreshWorld fresh;
  LUDSettings::Instance();
  // The operations that read what was loaded, as the start-up does.
  (void)LUDSettings::GetProjectInfo();
  (void)LUDSettings::GetBrandLogo();
  (void)LUDSettings::GetRateUsURL();
  (void)LUDSettings::GetMoreGamesURL();
  LUDSettings::OverrideSharedData();
  VTSettings::Instance();
  return 0;
}
