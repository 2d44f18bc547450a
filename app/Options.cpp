/*
 * Turns the command line into an Options value and checks it in two stages. ParseOptions needs
 * nothing but the arguments: it reads them from left to right, tests each value's form and range,
 * and then tests the combinations. CheckOptions comes afterwards, because it looks the first scene
 * up among the engine's resources. Both report a failure as false with one line in the error
 * string, and ApplyServerOption passes a server address on to the project settings.
 */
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
// The whole text must be used up: "12x" stops at the x and is refused, as are an empty text, a
// leading space or plus sign, and a value too large for long long. Negative numbers are refused
// here too, so callers test only the limits they add.
bool ParseNumber(const char* s, long long& out) {
  auto r = std::from_chars(s, s + std::strlen(s), out);
  return r.ec == std::errc() && *r.ptr == '\0' && out >= 0;
}
// A finite, non-negative decimal number: "nan", "inf" and overflowing values are refused
// (a run of "nan" seconds would never end).
bool ParseSeconds(const char* s, double& out) {
  const char* end = s + std::strlen(s);
  auto r = engine::FromChars(s, end, out);
  // Each test catches something different: text that is no number, characters left over after it
  // ("5s"), infinities and nan, and negative values.
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out) && out >= 0;
}
}  // namespace

std::string UsageText() {
  // The names of the moments come from ScreenshotMomentNames, which the error message of
  // --screenshot-at uses as well, so the two lists cannot drift apart. The options --novice,
  // --save-every-frame, --crosspromo-showcase and --banner-up are accepted by ParseOptions but
  // left out of this text.
  return "Usage: trooper [options]\n"
         "  --headless          no window, no audio device, null renderer, manual clock (1/60 s per frame)\n"
         "  --frames N          run N frames, then quit with exit code 0\n"
         "  --seconds S         run S seconds of clock time (unaffected by the time scale), then quit with exit code 0\n"
         "  --scene NAME        first scene to load (default SplashScreen)\n"
         "  --level N           start in the gameplay scene at level N, as if chosen in the level selection\n"
         "  --data-dir DIR      the persistent data folder\n"
         "  --autoplay          a scripted player presses the buttons\n"
         "  --autoplay-fail-every N  --autoplay going on after each win, losing every N-th attempt on purpose\n"
         "  --portrait          play in portrait (a 720x1280 window) instead of the project's orientation\n"
         "  --screenshot FILE   write a PNG of the last frame before quitting\n"
         "  --screenshot-at M   with --screenshot: quit at moment M (" + ScreenshotMomentNames() + ") and write\n"
         "                      that frame's PNG; exit code 1 if it did not come (flip and crash jump and spin\n"
         "                      by themselves; reset-confirm and store tap their button)\n"
         "  --theme N           the background theme (0 to 3), as if chosen in the main menu\n"
         "  --server URL        the product server (https, or http to 127.0.0.1/localhost); probe at URL/probe\n"
         "  --replay FILE       play a replay file (with --headless: print the outcome and whether its hash matched;\n"
         "                      exit code 0 matched, 3 not, 2 for a bad file)\n"
         "  --video OUT.mp4     with --replay: render it to a video file (H.264, else MPEG-4 Part 2)\n"
         "  --analytics-report  print a summary of the analytics journal in the data folder, then quit\n"
         "  --playtest N        N beginners play the ten levels and the survival run; print the curve, then quit\n"
         "  --help              this text\n";
}

// Options that are not named keep the value they had in `o`, and a repeated option takes its last
// value. After a failure `o` may be partly filled, so the caller should use it only when the
// result is true.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps `i` on to the value, so that the loop does not read it again as an option. The next
    // argument is taken as it stands, even if it begins with dashes; null means that the command
    // line ended, and the error is then already set.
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
      // Parsing goes on after --help, so a mistake in a later argument still makes the whole
      // command line fail.
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--analytics-report") {
      o.analyticsReport = true;
    } else if (a == "--playtest") {
      const char* v = value("--playtest");
      long long n = 0;
      if (!v) return false;
      // The comma operator sets the message and then returns false; the other refusals below use
      // the same form. The range test comes before the cast, so the value is known to fit an int.
      if (!ParseNumber(v, n) || n < 1 || n > 1000) return error = "--playtest needs a number of beginners, 1 to 1000", false;
      o.playtest = static_cast<int>(n);
    } else if (a == "--portrait") {
      o.portrait = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      long long n = 0;
      if (!v) return false;
      if (!ParseNumber(v, n)) return error = "--frames needs a whole number", false;
      // Zero is accepted. Because the field is optional, zero frames stay distinct from no limit
      // at all.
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
      // Marks the name as the user's choice, since CheckOptions leaves the default scene
      // unchecked.
      o.sceneGiven = true;
    } else if (a == "--level") {
      const char* v = value("--level");
      long long n = 0;
      if (!v) return false;
      if (!ParseNumber(v, n) || n < 1 || n > 1000) return error = "--level needs a level number from 1", false;
      o.level = static_cast<int>(n);
    } else if (a == "--replay") {
      const char* v = value("--replay");
      if (!v) return false;
      o.replay = v;
    } else if (a == "--video") {
      const char* v = value("--video");
      if (!v) return false;
      o.video = v;
    } else if (a == "--novice") {
      const char* v = value("--novice");
      long long n = 0;
      if (!v) return false;
      // The limit is the largest 32-bit value, 4294967295, so the cast to unsigned loses nothing.
      if (!ParseNumber(v, n) || n > 0xffffffffll) return error = "--novice needs a seed (a whole number)", false;
      o.noviceSeed = static_cast<unsigned>(n);
    } else if (a == "--save-every-frame") {
      o.saveEveryFrame = true;
    } else if (a == "--crosspromo-showcase") {
      const char* v = value("--crosspromo-showcase");
      if (!v) return false;
      o.crossPromoShowcase = v;
    } else if (a == "--autoplay-fail-every") {
      const char* v = value("--autoplay-fail-every");
      long long n = 0;
      if (!v) return false;
      if (!ParseNumber(v, n) || n < 1 || n > 100) return error = "--autoplay-fail-every needs a number from 1 to 100", false;
      o.autoplayFailEvery = static_cast<int>(n);
      // Failing on purpose is part of autoplay, so this option switches autoplay on and --autoplay
      // need not be given as well.
      o.autoplay = true;
    } else if (a == "--banner-up") {
      const char* v = value("--banner-up");
      if (!v) return false;
      o.bannerUp = v;
      if (o.bannerUp != "top" && o.bannerUp != "bottom") return error = "--banner-up needs top or bottom", false;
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
      // No lower limit is needed, because ParseNumber has already refused negative numbers. Theme
      // 0 is a real choice, which is why the field is optional.
      if (!ParseNumber(v, n) || n > 3) return error = "--theme needs a theme number from 0 to 3", false;
      o.theme = static_cast<int>(n);
    } else if (a == "--server") {
      const char* v = value("--server");
      if (!v) return false;
      std::string url = v;
      // Searching backwards from position 0 can match only at the very start, which makes rfind a
      // prefix test.
      if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return error = "--server needs an http:// or https:// address", false;
      o.server = url;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Combinations are tested after the loop so that the order of the arguments does not matter:
  // --video may stand before or after --replay.
  if (!o.video.empty() && o.replay.empty()) return error = "--video needs --replay FILE", false;
  if (!o.video.empty() && o.headless) return error = "--video draws the frames: leave out --headless (xvfb-run -a works)", false;
  if (o.screenshotAt != ScreenshotMoment::None && o.screenshot.empty())
    return error = "--screenshot-at needs --screenshot FILE", false;
  return true;
}

void ApplyServerOption(const Options& opts) {
  if (opts.server.empty()) return;
  TolvarInteractive::Ludora::Settings::LUDSettings::SetServerOverride(opts.server);
}

bool CheckOptions(const Options& opts, std::string& error) {
  // A scene that was not named passes without a lookup.
  if (!opts.sceneGiven || engine::Resources::FindScene(opts.scene)) return true;
  error = "--scene: there is no scene '" + opts.scene + "'; the scenes are:";
  auto names = engine::Resources::SceneNames();
  if (names.empty()) error += " (none)";
  // The first name follows the colon after a space and the others after a comma, as in "the scenes
  // are: A, B".
  for (size_t i = 0; i < names.size(); ++i) error += (i ? ", " : " ") + names[i];
  return false;
}

}  // namespace app
