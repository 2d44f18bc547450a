// The game's state belongs to the world it was made in: two worlds side by side keep their
// own, a process reset leaves it alone, and a world made anew starts from the defaults.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "crosspromo/TolvarAds.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LevelRun.h"
#include "mediation/VTSettings.h"
#include "mediation/Vantrel.h"
#include "persistence/BestRecords.h"
#include "persistence/SaveData.h"

namespace {

using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::TolvarAds::TolvarAds;
using TolvarInteractive::Vantrel::Vantrel;
using TolvarInteractive::Vantrel::VTSettings;

// What the test's event handlers are known by.
constexpr char kListener = 0;

std::string ObjectName(const engine::Component* c) { return c ? c->gameObject().name() : "none"; }

// One piece of state: how to change it in the current world, and how it reads there.
struct StatePiece {
  const char* name;
  std::function<void()> change;
  std::function<std::string()> read;
};

// Every change stays in memory: nothing here writes a file the next world would read.
// The record is replaced before it is changed, so both show.
std::vector<StatePiece> Pieces() {
  return {
      {"GameManager", [] { GameManager::Instance().CurrentLevel = 7; },
       [] { return std::to_string(GameManager::Instance().CurrentLevel); }},
      {"SaveData replaced",
       [] {
         auto other = std::make_shared<SaveData>();
         other->Level = 6;
         SaveData::Instance() = other;
       },
       [] { return std::to_string(SaveData::Instance()->Level); }},
      {"SaveData", [] { SaveData::Instance()->Coins = 990; },
       [] { return std::to_string(SaveData::Instance()->Coins); }},
      {"LUDSettings", [] { LUDSettings::Instance().PlayableLevels = 3; },
       [] { return std::to_string(LUDSettings::GetPlayableLevels()); }},
      {"VTSettings", [] { VTSettings::SetAdTimer(5, VTSettings::GetPlatform()); },
       [] { return std::to_string(VTSettings::GetAdTimer()); }},
      {"SharedUtils", [] {
         SharedUtils::ProjectID() = 42;
         SharedUtils::Signature() = "world-signature";
       },
       [] { return std::to_string(SharedUtils::ProjectID()) + "/" + SharedUtils::Signature(); }},
      {"BestRecords", [] { BestRecords::Instance().Levels.push_back({2, 3, 4}); },
       [] { return std::to_string(BestRecords::Instance().Best(2).Stars); }},
      {"LevelRun", [] { LevelRun::Current().Flipped(5); },
       [] { return std::to_string(LevelRun::Current().Flips); }},
      {"Vantrel instance", [] { engine::World::Get().CreateObject("Controller")->AddComponent<Vantrel>(); },
       [] { return ObjectName(Vantrel::Instance().get()); }},
      {"Vantrel events",
       [] {
         Vantrel::OnMediationInitialized().Add(engine::HandlerKey::Named(&kListener, "initialised"), [] {});
         Vantrel::OnBannerAdLoaded().Add(engine::HandlerKey::Named(&kListener, "banner"), [] {});
         Vantrel::OnRewardedVideoCompleted().Add(engine::HandlerKey::Named(&kListener, "reward"), [] {});
       },
       [] {
         return std::to_string(Vantrel::OnMediationInitialized().Count()) +
                std::to_string(Vantrel::OnBannerAdLoaded().Count()) +
                std::to_string(Vantrel::OnRewardedVideoCompleted().Count());
       }},
      {"TolvarAds events",
       [] {
         TolvarAds::OnAdsInitialized().Add(engine::HandlerKey::Named(&kListener, "initialised"), [] {});
         TolvarAds::OnVideoAdReady().Add(engine::HandlerKey::Named(&kListener, "video"), [] {});
         TolvarAds::OnAdsInitializeFailed().Add(engine::HandlerKey::Named(&kListener, "failed"), [] {});
         TolvarAds::OnAdDisplayed().Add(engine::HandlerKey::Named(&kListener, "displayed"), [](auto) {});
       },
       [] {
         return std::to_string(TolvarAds::OnAdsInitialized().Count()) +
                std::to_string(TolvarAds::OnVideoAdReady().Count()) +
                std::to_string(TolvarAds::OnAdsInitializeFailed().Count()) +
                std::to_string(TolvarAds::OnAdDisplayed().Count());
       }},
      {"CourseFeel", [] { engine::World::Get().CreateObject("Feel")->AddComponent<CourseFeel>(); },
       [] { return ObjectName(CourseFeel::Find()); }},
  };
}

class WorldStateTest : public testing_support::WorldTest {
 protected:
  std::vector<std::string> ReadAll() {
    std::vector<std::string> out;
    for (const StatePiece& p : Pieces()) out.push_back(p.read());
    return out;
  }
  void ChangeAll() {
    for (const StatePiece& p : Pieces()) p.change();
  }
  // The readings of a fresh world.
  std::vector<std::string> defaults = ReadAll();
};

TEST_F(WorldStateTest, TwoWorldsSideBySideKeepTheirOwnState) {
  ChangeAll();
  const std::vector<std::string> changed = ReadAll();
  for (size_t i = 0; i < changed.size(); ++i) ASSERT_NE(changed[i], defaults[i]) << Pieces()[i].name;

  engine::WorldConfig config = world->config();
  auto second = std::make_unique<engine::World>(config);  // now the current world
  EXPECT_EQ(ReadAll(), defaults);
  // A change in the second reaches only the second.
  SharedUtils::ProjectID() = 77;
  GameManager::Instance().CurrentLevel = 9;

  world->MakeCurrent();
  EXPECT_EQ(ReadAll(), changed);
  second->MakeCurrent();
  EXPECT_EQ(SharedUtils::ProjectID(), 77);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 9);

  second.reset();
  world->MakeCurrent();
  EXPECT_EQ(ReadAll(), changed);
}

TEST_F(WorldStateTest, AProcessResetLeavesItAndANewWorldStartsAfresh) {
  ChangeAll();
  const std::vector<std::string> changed = ReadAll();
  engine::ResetProcessState();
  EXPECT_EQ(ReadAll(), changed);  // none of it is process state

  MakeWorld();
  EXPECT_EQ(ReadAll(), defaults);
}

}  // namespace
