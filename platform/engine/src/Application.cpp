#include "engine/Application.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/BackgroundWriter.h"
#include "engine/Check.h"
#include "engine/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct AppState {
  std::string dataPath;
  bool dataPathMade = false;
  std::vector<std::string> roots;
  bool quit = false;
  ApplicationConfig config;
};
AppState& S() {
  static AppState s;
  return s;
}

std::string ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

void Application::Configure(ApplicationConfig config) {
  const std::string& folder = config.dataFolder;
  // Everything the game writes goes under the data folder: it may not climb out of it.
  if (!ENGINE_CHECK(!folder.empty() && folder.front() != '/' && folder.find("..") == std::string::npos,
                    "Application data folder must be a relative path inside the data home: '" + folder + "'"))
    config.dataFolder = ApplicationConfig().dataFolder;
  S().config = std::move(config);
}
const ApplicationConfig& Application::config() { return S().config; }

std::string Application::productName() { return S().config.productName; }
std::string Application::version() { return "0.1.0"; }
std::string Application::identifier() { return S().config.identifier; }
std::string Application::windowTitle() {
  const ApplicationConfig& c = S().config;
  return c.windowTitle.empty() ? c.productName : c.windowTitle;
}

std::string Application::DefaultPersistentDataPath() {
  // XDG base directories: $XDG_DATA_HOME, else ~/.local/share.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && *xdg == '/')
    base = xdg;
  else if (home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = fs::temp_directory_path().string();
  return base + "/" + S().config.dataFolder;
}

std::string Application::persistentDataPath() {
  auto& s = S();
  if (s.dataPath.empty()) s.dataPath = DefaultPersistentDataPath();
  // Made on first use (and again if someone removed it meanwhile).
  if (!s.dataPathMade || !Files::Exists(s.dataPath)) {
    s.dataPathMade = Files::MakeDirs(s.dataPath);
    // A process killed in the middle of a write leaves its temporary file behind. Writes
    // still under way are ours and finish first, so no live temporary is taken away.
    if (s.dataPathMade) {
      BackgroundWriter::Flush();
      Files::RemoveLeftoverTemporaries(s.dataPath);
    }
  }
  return s.dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
  S().dataPath = path;
  S().dataPathMade = false;
}

const std::vector<std::string>& Application::assetRoots() {
  auto& s = S();
  if (s.roots.empty()) s.roots = DefaultAssetRoots();
  return s.roots;
}

void Application::SetAssetRoots(std::vector<std::string> roots) { S().roots = std::move(roots); }

std::vector<std::string> Application::DefaultAssetRoots() {
  std::vector<std::string> roots;
  std::string beside = ExecutableDir() + "/assets";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) roots.push_back(beside);
  roots.push_back(TROOPER_ASSETS_DIR);
  roots.push_back(TROOPER_GEN_ASSETS_DIR);
  return roots;
}

std::string Application::dataPath() {
  const auto& roots = assetRoots();
  return roots.empty() ? std::string() : roots.front();
}

void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuit() { S().quit = false; }

}  // namespace engine
