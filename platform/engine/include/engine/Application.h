// Application services: identity, the persistent data folder, the asset folders, quitting.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Who the application is. The executable sets it once at boot, before its first world;
// it outlives the worlds (a process reset keeps it), as the executable's identity does.
struct ApplicationConfig {
  std::string productName = "Untitled";
  std::string identifier = "local.untitled";
  // Under the XDG data folder: "Maker/Product" gives ~/.local/share/Maker/Product.
  std::string dataFolder = "Untitled";
  std::string windowTitle;  // empty: the product name
};

class Application {
 public:
  static void Configure(ApplicationConfig config);
  static const ApplicationConfig& config();

  static std::string productName();
  static std::string version();
  static std::string identifier();
  static std::string windowTitle();
  // Everything the game writes lives here: XDG data folder, or the --data-dir override.
  static std::string persistentDataPath();
  // Empty: back to the default. The folder is made on first use.
  static void SetPersistentDataPath(const std::string& path);
  // $XDG_DATA_HOME (or ~/.local/share) + "/" + the configured data folder.
  static std::string DefaultPersistentDataPath();
  // Folders searched for assets (scenes, Resources), in order.
  static const std::vector<std::string>& assetRoots();
  static void SetAssetRoots(std::vector<std::string> roots);
  // Default asset folders: beside the executable, then the source and generated folders.
  static std::vector<std::string> DefaultAssetRoots();
  // The application's own data folder (the assets folder in use).
  static std::string dataPath();

  static void Quit();
  static bool quitRequested();
  static void ClearQuit();
};

}  // namespace engine
