// The executable's command line and run loop.
#pragma once

#include <optional>
#include <string>

#include "app/ScreenshotMoment.h"

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool autoplay = false;
  // With --autoplay: go on after each won level and lose every n-th attempt on purpose.
  int autoplayFailEvery = 0;
  bool portrait = false;  // overrides the project's orientation
  bool analyticsReport = false;  // print the analytics journal's summary instead of playing
  int playtest = 0;  // beginners for the curve's table (app/Playtest.h) instead of playing; 0: none
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string scene = "SplashScreen";
  bool sceneGiven = false;  // named with --scene: it must exist
  // Start in the gameplay scene at this level (counted from 1), as if it had been chosen
  // in the level selection; 0: the session starts as usual.
  int level = 0;
  // Hidden, for scripts/crash-test.sh: one coin more and a save on every frame once the
  // save file is loaded.
  bool saveEveryFrame = false;
  // Hidden, for looking at one kind of cross-promotion advertisement (app/demo/CrossPromoShowcase.h).
  std::string crossPromoShowcase;
  // "top" or "bottom": the test banner stays up in every scene (pictures, layout checks).
  std::string bannerUp;
  std::string dataDir;
  std::string screenshot;
  // Take the screenshot at this moment of the game and quit then (--screenshot-at).
  ScreenshotMoment screenshotAt = ScreenshotMoment::None;
  // The gameplay background theme for this run (0 to 3), as if chosen in the main menu.
  std::optional<int> theme;
  // Play this replay file instead of a session (--replay); with --video, render it to this
  // file instead of showing it.
  std::string replay;
  std::string video;
  // Hidden, for scripts/replay-check.sh: a beginner (NovicePlayer) with this seed plays.
  std::optional<unsigned> noviceSeed;
  // The product server for this run (its probe is this address + "/probe"); empty: the
  // project settings' addresses.
  std::string server;
};

// False with a one-line reason in `error` for a command line that cannot be run (exit code 2).
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
// What can only be checked against the asset folders: a first scene named with --scene
// that no scene file provides (the message lists the scenes there are).
bool CheckOptions(const Options& opts, std::string& error);
std::string UsageText();
// Points the project settings at the --server address for this run (nothing without one).
void ApplyServerOption(const Options& opts);
int Run(const Options& opts);

}  // namespace app
