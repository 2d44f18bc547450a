/*
 * Fills in the product's fixed identity and passes it to engine::Application in one call, keeping
 * no copy here.
 */
#include "app/AppConfig.h"

namespace app {

engine::ApplicationConfig ProductConfig() {
  engine::ApplicationConfig c;
  c.productName = "Trampoline Trooper";
  c.identifier = "com.strevon.trampolinetrooper";
  c.dataFolder = "TolvarInteractive/TrampolineTrooper";
  c.windowTitle = "Trampoline Trooper";
  return c;
}

void ConfigurePlatform() { engine::Application::Configure(ProductConfig()); }

}  // namespace app
