/*
 * Moves an object's children through a repeating vertical cycle. Start records each child's scale,
 * Update advances the shared phase_, and Arrange applies the height and size that Place computes
 * for each child.
 */
#include "gameplay/course/RisingChevrons.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

engine::Vec2 RisingChevrons::Place(int index, int count, float phase) const {
  if (count <= 0) return {Bottom, 0};
  float t = phase + static_cast<float>(index) / static_cast<float>(count);
  // Keeps the fraction, so a child past the top re-enters at the bottom. With 4 children at phase
  // 0.5, child 1 has t 0.75 and height 1.8 in the default band; child 2 reaches 1.0 and wraps to
  // 0.3.
  t -= std::floor(t);
  // Full size over the middle of the band, easing to nothing at its ends.
  // Never quite nothing: a zero scale has no normals to light.
  const float size = std::clamp(2.5f * std::sin(t * 3.14159265f), 0.05f, 1.0f);
  return {Bottom + (Top - Bottom) * t, size};
}

void RisingChevrons::Start() {
  engine::GameObject& self = gameObject();
  scales_.clear();
  // Arrange multiplies these recorded scales, not the current ones, or the shrinking would
  // compound every frame.
  for (int i = 0; i < self.childCount(); ++i) scales_.push_back(self.child(i)->localScale());
  Arrange();
}

void RisingChevrons::Update() {
  const float band = Top - Bottom;
  // An empty or inverted band would make the division below fail or run backwards.
  if (band <= 0) return;
  phase_ += Speed * engine::Time::deltaTime() / band;
  phase_ -= std::floor(phase_);
  Arrange();
}

void RisingChevrons::Arrange() {
  engine::GameObject& self = gameObject();
  const int count = std::min(self.childCount(), static_cast<int>(scales_.size()));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* c = self.child(i);
    const engine::Vec2 at = Place(i, count, phase_);
    engine::Vec3 p = c->localPosition();
    c->SetLocalPosition({p.x, at.x, p.z});
    c->SetLocalScale(scales_[static_cast<size_t>(i)] * at.y);
  }
}
