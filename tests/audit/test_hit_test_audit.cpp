// The hit-test audit: every scene of the game, in both orientations, with the test banner
// up and each small cross-promotion view shown in turn; a tap at the middle of every
// interactive widget on screen must reach that widget. Each miss is reported as
// "scene/widget" with the orientation and the view that was up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "crosspromo/TolvarAds.h"
#include "crosspromo/TolvarAdsBanner.h"
#include "crosspromo/TolvarAdsIcon.h"
#include "crosspromo/TolvarAdsNative.h"
#include "crosspromo/TolvarAdsNativeVideo.h"
#include "crosspromo/TolvarAdsVideo.h"
#include "engine/GameObject.h"
#include "engine/SceneFile.h"
#include "engine/WorldFixture.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "menus/LUD_StoreManager.h"
#include "native/Alerts.h"
#include "ui/CanvasGroup.h"
#include "ui/Pointer.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace {

using engine::GameObject;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::AdTypes;
using TolvarInteractive::Shared::Orientation;
using TolvarInteractive::Shared::Scenes;
using TolvarInteractive::Shared::SharedUtils;
namespace tads = TolvarInteractive::TolvarAds;

constexpr const char* kScenes[] = {"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection", "LoadingScreen",
                                   "GamePlay"};

struct View {
  const char* name;  // "" : none
  AdTypes type;
};
constexpr View kViews[] = {{"", AdTypes::ICON},         {"IconAd", AdTypes::ICON},     {"BannerAd", AdTypes::BANNER},
                           {"VideoAd", AdTypes::VIDEO}, {"NativeAd", AdTypes::NATIVE}, {"NativeVideoAd", AdTypes::NATIVEVIDEO}};

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

bool Interactive(const GameObject& o) {
  for (const auto& c : o.components())
    if (c->alive() && c->enabled() && dynamic_cast<const ui::PointerHandler*>(c.get())) return true;
  return false;
}

// Shown to a player: active, of some size, in no group that hides it or lets taps through.
bool OnScreen(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  auto* r = o.GetComponent<ui::RectTransform>();
  if (!r || r->screenRect().w <= 0 || r->screenRect().h <= 0) return false;
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* g = p->GetComponent<ui::CanvasGroup>(); g && g->enabled() && (g->alpha <= 0 || !g->blocksRaycasts))
      return false;
  return true;
}

void Collect(GameObject& o, std::vector<GameObject*>& out) {
  if (!o.activeSelf()) return;
  if (Interactive(o)) out.push_back(&o);
  for (const auto& child : o.children()) Collect(*child, out);
}

bool Under(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

bool IsCrossPromoView(const GameObject* o) {
  for (; o; o = o->parent())
    if (o->GetComponent<tads::TolvarAdsIcon>() || o->GetComponent<tads::TolvarAdsBanner>() ||
        o->GetComponent<tads::TolvarAdsNative>() || o->GetComponent<tads::TolvarAdsNativeVideo>() ||
        o->GetComponent<tads::TolvarAdsVideo>())
      return true;
  return false;
}

// Behind a dialogue of the game: the tap meets a cover over most of the screen that is no
// advertisement (the brief before a level, a dimmed panel) and is meant to hold it.
bool BehindAModal(ui::UiSystem& u, engine::Vec2 at) {
  GameObject* hit = u.Raycast(at);
  if (!hit || Under(hit, ads::TestNetwork::BannerObject())) return false;
  if (IsCrossPromoView(hit)) return false;
  auto* r = hit->GetComponent<ui::RectTransform>();
  const engine::Vec2 screen = u.screenSize();
  return r && r->screenRect().w * r->screenRect().h >= 0.6f * screen.x * screen.y;
}

// The banner's strip at either edge the settings allow.
class HitTestAudit : public testing_support::WorldTest, public testing::WithParamInterface<std::tuple<bool, int>> {
 protected:
  bool portrait() const { return std::get<0>(GetParam()); }
  int bannerPosition() const { return std::get<1>(GetParam()); }
  int tapped = 0;

  void Open(const char* scene) {
    MakeWorld();
    const Orientation o = portrait() ? Orientation::Portrait : Orientation::Landscape;
    LUDSettings::Instance().ProjectOrientation = o;
    SharedUtils::GameOrientation() = o;
    ui::UiSystem::Get().SetScreenSize(portrait() ? engine::Vec2{720, 1280} : engine::Vec2{1280, 720});
    // A level past the briefed ones: the play screen opens without its brief over the HUD.
    GameManager::Instance().CurrentLevel = 5;
    GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene(scene);
    Frames(3);
    // Play has begun: the brief before the level is closed (it stands above everything).
    if (auto* gc = GameManager::Instance().GC.get())
      if (GameObject* brief = gc->Interface.LevelBrief.get()) brief->SetActive(false);
    ads::TestNetwork::PinBanner(ads::BannerSize::SMART, bannerPosition());
    Frame();
  }

  GameObject* ShowView(const View& v) {
    if (!*v.name) return nullptr;
    engine::TemplateRef t;
    t.path = std::string(tads::TolvarAds::kTemplateFolder) + (portrait() ? "Portrait/" : "Landscape/") + v.name;
    GameObject* made = engine::Instantiate(t);
    if (!made) {
      ADD_FAILURE() << "no view template " << t.path;
      return nullptr;
    }
    const std::string name = "Crate Stacker", url = "https://127.0.0.1/store";
    if (auto* i = made->GetComponent<tads::TolvarAdsIcon>()) i->CreateAd(nullptr, name, url);
    if (auto* b = made->GetComponent<tads::TolvarAdsBanner>()) b->CreateAd(nullptr, name, "Stack them high.", url);
    if (auto* n = made->GetComponent<tads::TolvarAdsNative>()) n->CreateAd(nullptr, name, "Stack them high.", url);
    if (auto* n = made->GetComponent<tads::TolvarAdsNativeVideo>())
      n->CreateAd(nullptr, name, "Stack them high.", "", url);
    if (auto* vv = made->GetComponent<tads::TolvarAdsVideo>()) vv->CreateAd("", name, url, nullptr);
    return made;
  }

  // The misses of the screen as it stands.
  std::vector<std::string> Misses(const std::string& scene, const char* view, const GameObject* within = nullptr) {
    ui::UiSystem& u = ui::UiSystem::Get();
    u.Layout();
    std::vector<GameObject*> widgets;
    for (auto* s : {&world->activeScene(), &world->persistentScene()})
      for (const auto& root : s->roots()) Collect(*root, widgets);
    std::vector<std::string> out;
    for (GameObject* w : widgets) {
      if (!OnScreen(*w) || (within && !Under(w, within))) continue;
      ++tapped;
      const engine::Vec2 at = w->GetComponent<ui::RectTransform>()->screenRect().center();
      GameObject* reached = u.PointerTarget(at);
      if (reached == w) continue;
      if (BehindAModal(u, at)) continue;
      const char* top = bannerPosition() == ads::kBannerTop ? ", banner on top" : "";
      out.push_back(scene + "/" + PathOf(*w) + " (" + (portrait() ? "portrait" : "landscape") + top + ", " +
                    (*view ? view : "no view") + "; the tap reached " + (reached ? PathOf(*reached) : "nothing") +
                    ")");
    }
    return out;
  }
};

TEST_P(HitTestAudit, EveryTapOnAWidgetReachesItWithTheBannerAndEachCrossPromotionViewUp) {
  std::vector<std::string> misses;
  int audited = 0;
  for (const char* scene : kScenes) {
    Open(scene);
    const std::string name = world->activeScene().name();
    for (const View& v : kViews) {
      GameObject* view = ShowView(v);
      Frame();
      EXPECT_TRUE(ads::TestNetwork::BannerShown()) << name;
      for (auto& m : Misses(name, v.name)) misses.push_back(m);
      ++audited;
      if (view) engine::Destroy(view);
      Frame();
    }
  }
  EXPECT_EQ(audited, 36);
  // Every menu's buttons and the play screen's controls were on screen to be tapped.
  EXPECT_GT(tapped, 36 * 5);
  RecordProperty("widgets_tapped", tapped);
  for (const auto& m : misses) ADD_FAILURE() << "miss: " << m;
}

// The main menu's dialogues stand above every small cross-promotion view: with one open, a
// tap on the view's middle goes to the dialogue, never to the advertisement.
TEST_P(HitTestAudit, TheMainMenusDialoguesCoverTheCrossPromotionViews) {
  Open("MainMenu");
  for (const View& v : kViews) {
    GameObject* view = ShowView(v);
    if (!view) continue;
    Frame();
    for (const char* dialogue : {"Canvas/BuyThemePanel", "Canvas/NotEnoughCoinsPanel", "Canvas/ExitScreen",
                                 "Canvas/SettingsPanel"}) {
      GameObject* d = world->activeScene().Find(dialogue);
      ASSERT_NE(d, nullptr) << dialogue;
      d->SetActive(true);
      ui::UiSystem& u = ui::UiSystem::Get();
      u.Layout();
      for (auto* r : view->GetComponentsInChildren<ui::RectTransform>()) {
        if (!Interactive(r->gameObject()) || !r->gameObject().activeInHierarchy()) continue;
        GameObject* hit = u.Raycast(r->screenRect().center());
        EXPECT_FALSE(IsCrossPromoView(hit)) << v.name << " over " << dialogue << " at " << PathOf(r->gameObject());
      }
      d->SetActive(false);
    }
    engine::Destroy(view);
    Frame();
  }
}

// The store, an alert and the play screen's panels stand above every small cross-promotion
// view as the main menu's dialogues do.
TEST_P(HitTestAudit, TheStoreAlertsAndPlayPanelsCoverTheCrossPromotionViews) {
  for (const char* scene : {"MainMenu", "GamePlay"}) {
    Open(scene);
    for (const View& v : kViews) {
      GameObject* view = ShowView(v);
      if (!view) continue;
      Frame();
      std::vector<std::pair<std::string, std::function<void(bool)>>> covers;
      covers.emplace_back("an alert", [](bool up) {
        if (up)
          native::Alerts::Show({"Item Purchased", "Shield Added to Your Inventory !", "", nullptr, "Ok"});
        else
          native::Alerts::Press(native::AlertButton::Cancel);
      });
      if (LUD_StoreManager* store = LUD_StoreManager::Instance().get())
        if (GameObject* o = store->StorePanel.get()) covers.emplace_back("the store", [o](bool up) { o->SetActive(up); });
      if (auto* gc = GameManager::Instance().GC.get()) {
        auto& i = gc->Interface;
        for (auto* r : {&i.PauseScreen, &i.LevelFailed, &i.LevelComplete})
          if (GameObject* o = r->get()) covers.emplace_back(o->name(), [o](bool up) { o->SetActive(up); });
      }
      for (auto& [what, show] : covers) {
        show(true);
        Frame();
        ui::UiSystem& u = ui::UiSystem::Get();
        u.Layout();
        for (auto* r : view->GetComponentsInChildren<ui::RectTransform>()) {
          if (!Interactive(r->gameObject()) || !r->gameObject().activeInHierarchy()) continue;
          GameObject* hit = u.Raycast(r->screenRect().center());
          EXPECT_FALSE(IsCrossPromoView(hit)) << scene << ": " << v.name << " over " << what << " at "
                                              << PathOf(r->gameObject());
        }
        show(false);
        Frame();
      }
      engine::Destroy(view);
      Frame();
    }
  }
}

// The panels and dialogues a player opens stand clear of the banner as the screens do: with
// each one open and the banner up, every tap on one of its widgets reaches it.
TEST_P(HitTestAudit, EveryOpenPanelsWidgetsAreReachableWithTheBannerUp) {
  struct Panels {
    const char* scene;
    std::vector<const char*> paths;
  };
  const Panels all[] = {
      {"MainMenu", {"Canvas/SettingsPanel", "Canvas/BuyThemePanel", "Canvas/NotEnoughCoinsPanel", "Canvas/ExitScreen"}},
      {"GamePlay", {}},
  };
  std::vector<std::string> misses;
  for (const Panels& p : all) {
    Open(p.scene);
    std::vector<GameObject*> panels;
    for (const char* path : p.paths) {
      GameObject* d = world->activeScene().Find(path);
      EXPECT_NE(d, nullptr) << path;
      if (d) panels.push_back(d);
    }
    if (LUD_StoreManager* store = LUD_StoreManager::Instance().get(); store && p.paths.size())
      if (GameObject* o = store->StorePanel.get()) panels.push_back(o);
    if (auto* gc = GameManager::Instance().GC.get()) {
      auto& i = gc->Interface;
      for (auto* r : {&i.PauseScreen, &i.LevelFailed, &i.LevelComplete, &i.GameComplete})
        if (GameObject* o = r->get()) panels.push_back(o);
    }
    EXPECT_EQ(panels.size(), p.paths.empty() ? 4u : p.paths.size() + 1) << p.scene;
    for (GameObject* d : panels) {
      d->SetActive(true);
      Frame();
      EXPECT_TRUE(ads::TestNetwork::BannerShown()) << p.scene;
      for (auto& m : Misses(world->activeScene().name() + "[" + d->name() + "]", "", d)) misses.push_back(m);
      d->SetActive(false);
      Frame();
    }
  }
  for (const auto& m : misses) ADD_FAILURE() << "miss: " << m;
}

INSTANTIATE_TEST_SUITE_P(Orientations, HitTestAudit,
                         testing::Combine(testing::Values(false, true), testing::Values(ads::kBannerBottom, ads::kBannerTop)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Portrait" : "Landscape") +
                                  (std::get<1>(info.param) == ads::kBannerTop ? "BannerTop" : "BannerBottom");
                         });

}  // namespace
