// A world with the mediation controller on its own object, its settings assets written to
// the temporary asset folder, the product server a canned one on loopback, and the test
// network answering after half a second.
#pragma once

#include <string>
#include <vector>

#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "core/CannedServerFixture.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "mediation/VTSettings.h"
#include "mediation/Vantrel.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace testing_support {

class ControllerTest : public ServerWorldTest {
 protected:
  static constexpr const char* kSignature = "vt-8c1d4e7f2a9b3c6d5e0f1a2b3c4d5e6f7a8b";
  static constexpr const char* kIdsPath = "/vt/fetchServerAdIds.php";
  using Vantrel = TolvarInteractive::Vantrel::Vantrel;

  ControllerTest() {
    lud = {{"ProjectID", 7}, {"EnableLogs", true}, {"ServerBaseURL", server.url()}};
    vt = {{"UserSignature", kSignature}, {"EnableTimer", true}, {"TimerValue", 20}, {"MEDKEY_Google", "key-google"},
          {"BannerSize", "SMART"}, {"BannerPosition", 2}};
    network = {{"loadDelay", 0.5}};
  }

  // Writes the assets and makes the controller (its creation starts the timer).
  Vantrel* MakeController() {
    WriteResource(TolvarInteractive::Ludora::Settings::LUDSettings::ResourcePath, lud.dump());
    WriteResource(TolvarInteractive::Vantrel::VTSettings::ResourcePath, vt.dump());
    WriteResource(Vantrel::kTestNetworkResource, network.dump());
    TolvarInteractive::Ludora::Settings::LUDSettings::OverrideSharedData();
    engine::GameObject* o = world->CreateObject("Vantrel");
    Vantrel* vt = o->AddComponent<Vantrel>();
    Frame();
    return vt;
  }
  // Starts the consent flow and waits until the identifiers exchange has ended (with an
  // initialised controller, unless the key is empty).
  bool InitializeAndWait(Vantrel& c) {
    c.Initialize();
    return PumpUntil([&] { return c.IsInitialized || Logged("Brisko: Mediation key is empty. Aborting initialization !"); });
  }
  // Runs until the first banner and interstitial were requested and have loaded.
  void RunUntilLoaded(Vantrel& c) {
    RunFor(3.0);
    RunFor(0.6);
    ASSERT_TRUE(c.isBannerLoaded);
    ASSERT_TRUE(c.isInterstitialLoaded);
  }
  // Runs frames until `seconds` of real time have passed since the world began.
  void RunUntilRealTime(double seconds) {
    while (world->unscaledTime() < seconds - 1e-9) Frame();
  }
  static bool Logged(const std::string& line) {
    for (const auto& l : engine::Log::Captured())
      if (l.text == line) return true;
    return false;
  }
  static int CountLogged(const std::string& line) {
    int n = 0;
    for (const auto& l : engine::Log::Captured()) n += l.text == line;
    return n;
  }
  // Closes the full-screen advertisement with a tap on its close button (once it is shown).
  void TapClose() {
    ui::Button* close = ads::TestNetwork::CloseControl();
    ASSERT_NE(close, nullptr);
    ui::UiSystem& u = ui::UiSystem::Get();
    u.Layout();
    u.Tap(close->gameObject().GetComponent<ui::RectTransform>()->screenRect().center());
  }

  engine::Json lud, vt, network;
};

}  // namespace testing_support
