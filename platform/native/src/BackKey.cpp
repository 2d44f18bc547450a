/*
 * Passes both questions to the world's NativeSystem, which hides presses taken by alerts.
 */
#include "native/BackKey.h"

#include "NativeSystem.h"

namespace native {

bool BackKey::IsHeld() { return NativeSystem::Get().BackHeld(); }

bool BackKey::WentDown() { return NativeSystem::Get().BackWentDown(); }

}  // namespace native
