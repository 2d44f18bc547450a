// On the ground plane below the course: a character body falling onto it loses the level.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "gameplay/course/PlayerHandle.h"

class LevelFailCheck : public engine::Component {
  ENGINE_COMPONENT(LevelFailCheck)
 public:
  engine::Ref<PlayerHandle> playerref;

  void OnCollisionEnter(const engine::Collision& collision) override;

  template <class V>
  void VisitFields(V& v) {
    v("playerref", playerref);
  }
};
