// The menu's background picture: the theme the player chose (GameManager's
// BackGroundValue), in the screen's orientation, changed as soon as another theme is
// chosen. Sits beside the Image it sets.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

class ThemeBackground : public engine::Component {
  ENGINE_COMPONENT(ThemeBackground)
 public:
  // Resource path of theme N is Folder + "Theme" + N, with "Portrait" after it on a
  // screen taller than wide.
  std::string Folder = "Menus/Backgrounds/";

  void Start() override { Show(); }
  void Update() override { Show(); }

  // The picture path for theme `value` (values outside 0..3 show theme 0).
  std::string PathFor(int32_t value, bool portrait) const;

  template <class V>
  void VisitFields(V& v) {
    v("Folder", Folder);
  }

 private:
  void Show();
  int32_t shown_ = -1;
};
