/*
 * Drives a held-back scene load with two coroutines and a per-frame update. Start sets up the
 * indicator and tip and launches LoadScene, which waits, checks the target and fills Async; until
 * then Update returns at once. Update then moves the fill and launches Reveal, which fades out and
 * lets the scene activate. The target comes from GameManager::NextSceneToLoad, read after the
 * delay.
 */
#include "menus/LUD_LoadingScreen.h"

#include <algorithm>
#include <random>

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "fader/ScreenFader.h"
#include "gameplay/session/GameManager.h"
#include "mediation/AdsManager.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::Scenes;
using TolvarInteractive::Shared::SoundType;
using TolvarInteractive::Vantrel::AdsManager;

namespace {

// The scene to load for `target`, or nothing when it names no scene this screen can go to.
std::string LoadableName(Scenes target) {
  std::string name(engine::ToName(target));
  // The empty result tells LoadScene to fall back to the main menu.
  if (name.empty() || target == Scenes::LoadingScreen || !engine::Resources::FindScene(name)) return {};
  return name;
}

}  // namespace

void LUD_LoadingScreen::Start() {
  ShowIndicator();
  ShowTip();
  StartCoroutine(LoadScene());
  AdsManager::HideCrosspromoNativeAd();
  AdsManager::HideBanner();
  AdsManager::ShowAds(PlacementNames::LoadingScreen);
  AdsManager::ShowCrosspromoNativeAd();
}

void LUD_LoadingScreen::ShowIndicator() {
  // Both indicators go off first, so it does not matter which one the scene had switched on.
  if (engine::GameObject* icon = LoadingIcon.get()) icon->SetActive(false);
  if (engine::GameObject* bar = LoadingBar.get()) bar->SetActive(false);
  fill_ = 0;
  if (ui::Image* f = LoadingBarFill.get()) f->fillAmount = 0;
  const engine::Ref<engine::GameObject>& shown = LoadingType == LoadingTypes::Icon ? LoadingIcon : LoadingBar;
  if (engine::GameObject* o = shown.get()) o->SetActive(true);
}

void LUD_LoadingScreen::ShowTip() {
  ui::Text* tip = TipText.get();
  if (!tip || Tips.empty()) return;
  std::random_device seed;
  std::mt19937 pick(seed());
  // Both bounds of the distribution are inclusive, hence size - 1; for an empty list, returned
  // above, that would wrap around.
  tip->text = Tips[std::uniform_int_distribution<size_t>(0, Tips.size() - 1)(pick)];
}

engine::Routine LUD_LoadingScreen::LoadScene() {
  co_await engine::WaitForSeconds(DelayTime);
  GameManager& gm = GameManager::Instance();
  std::string name = LoadableName(gm.NextSceneToLoad);
  if (name.empty()) {
    engine::Log::Error("LUD_LoadingScreen: the scene to load ('" + engine::NameOrValue(gm.NextSceneToLoad) +
                       "') cannot be loaded from here; going to the main menu");
    // Written back as well, because Reveal reads it to decide on the gameplay music.
    gm.NextSceneToLoad = Scenes::MainMenu;
    name = std::string(engine::ToName(Scenes::MainMenu));
  }
  Async = engine::World::Get().LoadSceneAsync(name);
  Async->allowSceneActivation = false;
}

void LUD_LoadingScreen::Update() {
  if (!Async || Async->isDone()) return;
  ui::Image* bar = LoadingBarFill.get();
  // The image's own fill is the working value; fill_ stands in when there is no image.
  float f = bar ? bar->fillAmount : fill_;
  const float p = Async->progress();
  const float dt = engine::Time::deltaTime();
  if (f < 0.8f) {
    // With f = 0.4, p = 0.9 and dt = 0.1 the fill becomes 0.4 + 0.5 * 0.1 = 0.45. Capping the
    // factor at 1 keeps a long frame from overshooting p.
    f += (p - f) * std::min(dt, 1.0f);
  } else {
    if (f != 1.0f) f += (1.0f - f) * std::min(5.0f * dt, 1.0f);
    // Made on every frame from 0.8 on, so a bar that reached 1 early still waits for the load.
    if (f >= 0.98f && p >= 0.9f && !LevelLoadComplete) {
      // Set before the coroutine starts, so the following frames do not start another.
      LevelLoadComplete = true;
      StartCoroutine(Reveal());
    }
  }
  fill_ = f;
  if (bar) bar->fillAmount = f;
}

engine::Routine LUD_LoadingScreen::Reveal() {
  if (GameManager::Instance().NextSceneToLoad == Scenes::GamePlay)
    if (LUD_SFXController* sfx = LUD_SFXController::Instance().get()) sfx->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  const float fadeSpeed = LUDSettings::GetFadeSpeed();
  fader::ScreenFader::Get().FadeToBlack(fadeSpeed);
  co_await engine::WaitForSeconds(fadeSpeed + 0.2);
  Async->allowSceneActivation = true;
  AdsManager::HideCrosspromoNativeAd();
  AdsManager::HideBanner();
  fader::ScreenFader::Get().FadeBack(fadeSpeed);
}
