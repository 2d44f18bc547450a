#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AppConfig.h"
#include "engine/Application.h"
#include "engine/WorldFixture.h"

namespace {

using ProductConfigTest = testing_support::WorldTest;

// The identity the executable hands over: the store identifier and the data folder
// decide where a player's save lives, so they may never drift.
TEST_F(ProductConfigTest, TheExecutableNamesTheProductAndItsFolders) {
  const engine::ApplicationConfig saved = engine::Application::config();
  app::ConfigurePlatform();
  EXPECT_EQ(engine::Application::productName(), "Trampoline Trooper");
  EXPECT_EQ(engine::Application::identifier(), "com.tolvarinteractive.trampolinetrooper");
  EXPECT_EQ(engine::Application::windowTitle(), "Trampoline Trooper");
  testing_support::TempDir xdg;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string oldValue = old ? old : "";
  setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
  EXPECT_EQ(engine::Application::DefaultPersistentDataPath(), xdg.path() + "/TolvarInteractive/TrampolineTrooper");
  if (old)
    setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  engine::Application::Configure(saved);
}

}  // namespace
