// The long-lived objects of the game (controllers, store, fader, mediation) exist once: the
// first of a type to wake keeps the place, and any later copy (a scene that carries its own)
// removes its whole object at once, before it has done anything.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace TolvarInteractive::Shared {

// Takes the place for `self`, or destroys `self`'s object when another holds it (false).
template <class T>
bool ClaimFirstInstance(engine::Ref<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    engine::DestroyImmediate(&self.gameObject());
    return false;
  }
  instance = &self;
  return true;
}

// Gives the place up when `self` holds it; a removed later copy leaves the first in place.
template <class T>
void ReleaseFirstInstance(engine::Ref<T>& instance, const T& self) {
  if (instance.get() == &self) instance.reset();
}

}  // namespace TolvarInteractive::Shared
