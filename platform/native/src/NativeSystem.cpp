#include "NativeSystem.h"

namespace native {

NativeSystem& NativeSystem::Get() { return engine::World::Get().GetOrAddSystem<NativeSystem>(); }

void NativeSystem::PreUpdate() {
  // Callbacks queued while these run wait for the frame after.
  std::vector<std::function<void()>> due;
  due.swap(later_);
  for (auto& fn : due) fn();
}

}  // namespace native
