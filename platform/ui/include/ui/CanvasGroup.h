// A group setting over everything below its object: opacity (multiplied down the tree),
// whether its widgets can be used, and whether they catch touches at all.
//   interactable false: its buttons and sliders do nothing, but still catch touches;
//   blocksRaycasts false: touches go through to whatever lies below.
#pragma once

#include "engine/Component.h"

namespace ui {

class CanvasGroup : public engine::Component {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;  // "catches touches"

  // The usual pair of states of an on-screen control group.
  void Show() { alpha = 1, interactable = true, blocksRaycasts = true; }
  void Hide() { alpha = 0, interactable = false, blocksRaycasts = false; }

  template <class V>
  void VisitFields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace ui
