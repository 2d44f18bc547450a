#include "NativeSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/ProcessState.h"
#include "input/VirtualInput.h"

namespace native {

namespace {
// Every world runs the process resets while it is being made: the kit starts there.
[[maybe_unused]] const bool kStart = engine::OnProcessReset([] {
  if (engine::World* w = engine::World::Current()) w->GetOrAddSystem<NativeSystem>();
});
}  // namespace

NativeSystem::NativeSystem() {
  // Makes the input systems first, so that this one's PreUpdate sees the frame's keys.
  input::VirtualInput::BindKey("Escape", kBackButton);
}

NativeSystem& NativeSystem::Get() { return engine::World::Get().GetOrAddSystem<NativeSystem>(); }

void NativeSystem::PreUpdate() {
  using input::VirtualInput;
  if (backSwallowed_ && !VirtualInput::GetButton(kBackButton)) backSwallowed_ = false;
  // The back key closes an alert, as the cancel button does; the game does not see it.
  if (!alerts.empty() && VirtualInput::GetButtonDown(kBackButton)) {
    backSwallowed_ = true;
    Alerts::Press(AlertButton::Cancel);
  }
  // Callbacks owed since an earlier frame, in the order asked; what they ask waits.
  const int frame = engine::World::Get().frameCount();
  std::vector<Owed> due;
  auto firstNew = std::stable_partition(later_.begin(), later_.end(),
                                        [frame](const Owed& o) { return o.askedInFrame < frame; });
  due.assign(std::make_move_iterator(later_.begin()), std::make_move_iterator(firstNew));
  later_.erase(later_.begin(), firstNew);
  for (auto& o : due) o.fn();
}

void NativeSystem::Later(std::function<void()> fn) {
  later_.push_back({engine::World::Get().frameCount(), std::move(fn)});
}

bool NativeSystem::BackHeld() const {
  return alerts.empty() && !backSwallowed_ && input::VirtualInput::GetButton(kBackButton);
}

bool NativeSystem::BackWentDown() const {
  return alerts.empty() && !backSwallowed_ && input::VirtualInput::GetButtonDown(kBackButton);
}

NotificationStore& NativeSystem::notifications() {
  if (!notifications_) {
    notifications_ = std::make_unique<NotificationStore>();
    notifications_->Load();
  }
  return *notifications_;
}

}  // namespace native
