// The executable's command line and run loop.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool autoplay = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string scene = "SplashScreen";
  std::string dataDir;
  std::string screenshot;
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string UsageText();
int Run(const Options& opts);

}  // namespace app
