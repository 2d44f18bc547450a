// The benchmarks' entry: the game is wired as the executable wires it, then they run.
#include <benchmark/benchmark.h>

#include "app/Wiring.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  app::InstallGame();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
