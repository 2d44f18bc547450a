// Trampoline Trooper: boot, command line and the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AnalyticsReport.h"
#include "app/Boot.h"
#include "app/Playtest.h"
#include "app/Wiring.h"

int main(int argc, char** argv) {
  // Runs on every path, so the help, report and playtest branches below also start with the game
  // installed.
  app::InstallGame();
  app::Options opts;
  std::string error;
  if (!app::ParseOptions(argc, argv, opts, error)) {
    std::fprintf(stderr, "%s\n\n%s", error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (opts.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (opts.analyticsReport) return app::RunAnalyticsReport(opts.dataDir);
  if (opts.playtest) return app::RunPlaytest(opts.playtest, opts.dataDir);
  // Reached only by a normal run: help, the analytics report and the playtest have returned by
  // now, so their options never go through CheckOptions.
  if (!app::CheckOptions(opts, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return app::Run(opts);
}
