// The loading screen: the scene every menu passes through when its loading screen is
// on. It loads GameManager::NextSceneToLoad in the background with the activation held
// back, fills the bar (or turns the icon) meanwhile, and once the bar is nearly full and
// the load is ready, reveals the new scene behind a fade.
//
// Timeline: DelayTime game seconds of nothing but the indicator; the background load;
// the bar follows the load's progress up to 0.8, then closes on 1 five times as fast;
// at 0.98 with the load ready the reveal starts (once): fade to black over the settings'
// FadeSpeed, FadeSpeed + 0.2 game seconds later the new scene takes over and the fade
// goes back. The bar fills even when the icon is what the player sees, so both take the
// same time.
//
// A target that names no loadable scene (or this screen itself) would leave the player
// here for good: it is logged and the main menu is loaded instead.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/Image.h"
#include "ui/Text.h"

class LUD_LoadingScreen : public engine::Component {
  ENGINE_COMPONENT(LUD_LoadingScreen)
 public:
  enum class LoadingTypes : int32_t { Bar = 0, Icon = 1 };
  friend constexpr std::span<const engine::EnumName<LoadingTypes>> EnumNames(LoadingTypes) {
    return kLoadingTypesNames;
  }

  // Game seconds before the background load starts.
  float DelayTime = 3.0f;
  LoadingTypes LoadingType = LoadingTypes::Bar;
  engine::Ref<engine::GameObject> LoadingBar;
  engine::Ref<engine::GameObject> LoadingIcon;
  // The bar's filled part (fill amount 0..1).
  engine::Ref<ui::Image> LoadingBarFill;
  // The held-back load of the target scene; none until DelayTime has passed.
  std::shared_ptr<engine::AsyncOperation> Async;
  // Set once the reveal has started.
  bool LevelLoadComplete = false;
  // One of these is shown in TipText, picked at random when the screen starts.
  engine::Ref<ui::Text> TipText;
  std::vector<std::string> Tips;

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("DelayTime", DelayTime);
    v("LoadingType", LoadingType);
    v("LoadingBar", LoadingBar);
    v("LoadingIcon", LoadingIcon);
    v("LoadingBarFill", LoadingBarFill);
    v("LevelLoadComplete", LevelLoadComplete);
    v("TipText", TipText);
    v("Tips", Tips);
  }

 private:
  static constexpr engine::EnumName<LoadingTypes> kLoadingTypesNames[] = {{LoadingTypes::Bar, "Bar"},
                                                                            {LoadingTypes::Icon, "Icon"}};

  void ShowIndicator();
  void ShowTip();
  engine::Routine LoadScene();
  engine::Routine Reveal();

  // The bar's fill when the designers gave no bar, so the screen still moves on.
  float fill_ = 0;
};
