// A soft shadow straight under the active character, on whatever solid surface is below
// him (a deck, a trampoline's bed, the ground). It pales as he climbs and is gone above
// FadeHeight, so in the air it also shows where he will come down. Sits beside a
// BlobShadow on an object of its own, which it moves under the character every frame.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class DropShadow : public engine::Component {
  ENGINE_COMPONENT(DropShadow)
 public:
  // Followed object; empty: the gameplay controller's active character.
  engine::Ref<engine::GameObject> Target;
  // The shadow's radius and darkness with the character's feet on the surface.
  float Radius = 0.6f;
  float Strength = 0.6f;
  // Heights above the surface at which the shadow is half as dark, and gone.
  float HalfHeight = 6.0f;
  float FadeHeight = 16.0f;
  // How much wider it grows by FadeHeight (a higher body blurs its shadow).
  float Spread = 0.6f;

  void LateUpdate() override;

  // The shadow's darkness and radius at `height` metres above the surface.
  float StrengthAt(float height) const;
  float RadiusAt(float height) const;

  template <class V>
  void VisitFields(V& v) {
    v("Target", Target);
    v("Radius", Radius);
    v("Strength", Strength);
    v("HalfHeight", HalfHeight);
    v("FadeHeight", FadeHeight);
    v("Spread", Spread);
  }

 private:
  engine::GameObject* Followed() const;
};
