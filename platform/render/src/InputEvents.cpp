/*
 * Keeps a bounded queue of input events that independent readers follow, each through its own
 * cursor. Event numbers go on rising as old events are dropped or cleared.
 */
#include "render/InputEvents.h"

#include "engine/ProcessState.h"

namespace render {

namespace {
[[maybe_unused]] const bool kReset = engine::OnProcessReset([] { InputQueue::Get().Clear(); });
}

InputQueue& InputQueue::Get() {
  static InputQueue q;
  return q;
}

void InputQueue::Push(InputEvent e) {
  events_.push_back(std::move(e));
  while (events_.size() > kKept) {
    events_.pop_front();
    ++first_;
  }
}

std::vector<InputEvent> InputQueue::Read(std::uint64_t& cursor) {
  if (source_) source_();
  std::vector<InputEvent> out;
  // A reader that fell behind skips what was dropped: cursor 3 with first_ at 10 resumes at 10.
  if (cursor < first_) cursor = first_;
  for (std::uint64_t i = cursor; i < end(); ++i) out.push_back(events_[size_t(i - first_)]);
  cursor = end();
  return out;
}

void InputQueue::Clear() {
  first_ += events_.size();
  events_.clear();
}

}  // namespace render
