#include <charconv>
#include <cmath>
#include <cstring>

#include "app/Boot.h"
#include "core/LUDSettings.h"
#include "core/ServerUrl.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"

namespace app {

namespace {
bool ParseNumber(const char* s, long long& out) {
  auto r = std::from_chars(s, s + std::strlen(s), out);
  return r.ec == std::errc() && *r.ptr == '\0' && out >= 0;
}
// A finite, non-negative decimal number: "nan", "inf" and overflowing values are refused
// (a run of "nan" seconds would never end).
bool ParseSeconds(const char* s, double& out) {
  const char* end = s + std::strlen(s);
  auto r = engine::FromChars(s, end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out) && out >= 0;
}
}  // namespace

std::string UsageText() {
  return "Usage: trooper [options]\n"
         "  --headless          no window, no audio device, null renderer, manual clock (1/60 s per frame)\n"
         "  --frames N          run N frames, then quit with exit code 0\n"
         "  --seconds S         run S seconds of clock time (unaffected by the time scale), then quit with exit code 0\n"
         "  --scene NAME        first scene to load (default SplashScreen)\n"
         "  --level N           start in the gameplay scene at level N, as if chosen in the level selection\n"
         "  --data-dir DIR      the persistent data folder\n"
         "  --autoplay          a scripted player presses the buttons\n"
         "  --portrait          play in portrait (a 720x1280 window) instead of the project's orientation\n"
         "  --screenshot FILE   write a PNG of the last frame before quitting\n"
         "  --screenshot-at M   with --screenshot: quit at moment M (" + ScreenshotMomentNames() + ") and write\n"
         "                      that frame's PNG; exit code 1 if it did not come (flip and crash jump and spin\n"
         "                      by themselves)\n"
         "  --theme N           the background theme (0 to 3), as if chosen in the main menu\n"
         "  --server URL        the product server (https, or http to 127.0.0.1/localhost); probe at URL/probe\n"
         "  --analytics-report  print a summary of the analytics journal in the data folder, then quit\n"
         "  --help              this text\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--analytics-report") {
      o.analyticsReport = true;
    } else if (a == "--portrait") {
      o.portrait = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      long long n = 0;
      if (!v) return false;
      if (!ParseNumber(v, n)) return error = "--frames needs a whole number", false;
      o.frames = n;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      double s = 0;
      if (!v) return false;
      if (!ParseSeconds(v, s)) return error = "--seconds needs a finite, non-negative number of seconds", false;
      o.seconds = s;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      o.scene = v;
      o.sceneGiven = true;
    } else if (a == "--level") {
      const char* v = value("--level");
      long long n = 0;
      if (!v) return false;
      if (!ParseNumber(v, n) || n < 1 || n > 1000) return error = "--level needs a level number from 1", false;
      o.level = static_cast<int>(n);
    } else if (a == "--save-every-frame") {
      o.saveEveryFrame = true;
    } else if (a == "--crosspromo-showcase") {
      const char* v = value("--crosspromo-showcase");
      if (!v) return false;
      o.crossPromoShowcase = v;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--screenshot-at") {
      const char* v = value("--screenshot-at");
      if (!v) return false;
      if (!ParseScreenshotMoment(v, o.screenshotAt))
        return error = "--screenshot-at needs one of " + ScreenshotMomentNames(), false;
    } else if (a == "--theme") {
      const char* v = value("--theme");
      long long n = 0;
      if (!v) return false;
      if (!ParseNumber(v, n) || n > 3) return error = "--theme needs a theme number from 0 to 3", false;
      o.theme = static_cast<int>(n);
    } else if (a == "--server") {
      const char* v = value("--server");
      if (!v) return false;
      std::string url = v;
      if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return error = "--server needs an http:// or https:// address", false;
      o.server = url;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.screenshotAt != ScreenshotMoment::None && o.screenshot.empty())
    return error = "--screenshot-at needs --screenshot FILE", false;
  return true;
}

void ApplyServerOption(const Options& opts) {
  if (opts.server.empty()) return;
  using TolvarInteractive::Ludora::Settings::LUDSettings;
  // The base is kept as given; each request joins its path to it.
  LUDSettings::Instance().ServerBaseURL = opts.server;
  LUDSettings::Instance().ProbeURL = TolvarInteractive::Shared::JoinServerUrl(opts.server, "/probe");
}

bool CheckOptions(const Options& opts, std::string& error) {
  if (!opts.sceneGiven || engine::Resources::FindScene(opts.scene)) return true;
  error = "--scene: there is no scene '" + opts.scene + "'; the scenes are:";
  auto names = engine::Resources::SceneNames();
  if (names.empty()) error += " (none)";
  for (size_t i = 0; i < names.size(); ++i) error += (i ? ", " : " ") + names[i];
  return false;
}

}  // namespace app
