// The suite's entry: the game is wired as the executable wires it, then the cases run.
#include <gtest/gtest.h>

#include "app/Wiring.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  app::InstallGame();
  return RUN_ALL_TESTS();
}
