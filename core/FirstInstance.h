// The long-lived objects of the game (controllers, store, fader, mediation) exist once: the
// first of a type to wake keeps the place, and any later copy (a scene that carries its own)
// removes its whole object at once, before it has done anything. The place is the world's.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace TolvarInteractive::Shared {

namespace detail {
template <class T>
struct FirstInstancePlace {
  engine::Ref<T> holder;
};
}  // namespace detail

// The place of the first T in the current world: each world has its own, and a new world
// starts with it empty.
template <class T>
engine::Ref<T>& FirstInstanceOf() {
  return engine::World::Get().State<detail::FirstInstancePlace<T>>().holder;
}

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
