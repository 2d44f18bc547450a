// The designers' editor operations on the project settings asset.
#include "core/LUDSettings.h"

namespace TolvarInteractive::Ludora::Settings {

void LUDSettings::ResetAllSettings() {
  ProjectData_Google = ProjectInfo();
  ProjectData_Apple = ProjectInfo();
  ProjectData_Amazon = ProjectInfo();
  ProjectData_UDP = ProjectInfo();
  AppleID.clear();
}

void LUDSettings::CopyGoogleSettingstoOthers() {
  if (!ProjectData_Google) return;
  const ProjectInfo& g = *ProjectData_Google;
  // Version and build code are per store; only the identity is copied.
  ProjectInfo copy(g.ProjectName, g.Brand, g.Category, g.BundleIdentifier);
  switch (Platform) {
    case Platforms::Apple: ProjectData_Apple = copy; break;
    case Platforms::Amazon: ProjectData_Amazon = copy; break;
    case Platforms::UDP: ProjectData_UDP = copy; break;
    case Platforms::Google: break;
  }
}

bool LUDSettings::ValidateSignature(const std::string& signature, std::string& errorMessage) const {
  if (signature.empty()) {
    errorMessage = "Please provide your user signature !";
    return false;
  }
  // The length rule applies to the asset's own signature, whatever was passed in.
  if (UserSignature.size() < 35 || UserSignature.size() > 55) {
    errorMessage = "Please provide a valid user signature !";
    return false;
  }
  return true;
}

}  // namespace TolvarInteractive::Ludora::Settings
