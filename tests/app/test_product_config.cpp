#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AppConfig.h"
#include "engine/Application.h"
#include "core/LUDSettings.h"
#include "engine/WorldFixture.h"
#include "mediation/VTSettings.h"

namespace {

using ProductConfigTest = testing_support::WorldTest;

// The identity the executable hands over: the store identifier names the game to the stores
// and to the mediation settings' brand check; the data folder decides where a player's save
// lives, so neither may drift.
TEST_F(ProductConfigTest, TheExecutableNamesTheProductAndItsFolders) {
  const engine::ApplicationConfig saved = engine::Application::config();
  app::ConfigurePlatform();
  EXPECT_EQ(engine::Application::productName(), "Trampoline Trooper");
  EXPECT_EQ(engine::Application::identifier(), "com.strevon.trampolinetrooper");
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

// The shipped mediation settings belong to this game: the same signature as the project
// settings, and a brand that the identifier passes, so a run can ask for its identifiers.
TEST_F(ProductConfigTest, TheShippedMediationSettingsMatchTheProject) {
  const engine::ApplicationConfig saved = engine::Application::config();
  app::ConfigurePlatform();
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  const auto& lud = TolvarInteractive::Ludora::Settings::LUDSettings::Instance();
  EXPECT_TRUE(vt.EnablePlugin);
  ASSERT_TRUE(vt.UserSignature.has_value());
  EXPECT_EQ(*vt.UserSignature, lud.UserSignature);
  EXPECT_EQ(vt.BundleIdentifier, engine::Application::identifier());
  EXPECT_TRUE(vt.CanGetIDs()) << vt.error;
  engine::Application::Configure(saved);
}

}  // namespace
