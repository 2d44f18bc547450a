// The input-event queue: every reader sees every event once.
#include <gtest/gtest.h>

#include "engine/WorldFixture.h"
#include "render/InputEvents.h"

namespace {

using render::InputEvent;
using render::InputEventType;
using render::InputQueue;

InputEvent Key(int code) {
  InputEvent e;
  e.type = InputEventType::KeyDown;
  e.key = code;
  return e;
}

class InputQueueTest : public testing_support::WorldTest {};

TEST_F(InputQueueTest, EachReaderSeesEachEventOnceFromWhenItStarted) {
  render::InputReader early;
  InputQueue::Get().Push(Key(1));
  // A reader starts at the queue's position when it is built, so this one must not see event 1.
  render::InputReader late;
  InputQueue::Get().Push(Key(2));

  auto a = early.Read();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].key, 1);
  EXPECT_EQ(a[1].key, 2);
  auto b = late.Read();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].key, 2);
  EXPECT_TRUE(early.Read().empty());
  InputQueue::Get().Push(Key(3));
  // Reading moves only the reader's own position: late going first takes nothing away from early.
  EXPECT_EQ(late.Read().size(), 1u);
  EXPECT_EQ(early.Read().size(), 1u);
}

TEST_F(InputQueueTest, ASlowReaderLosesOnlyTheOldest) {
  render::InputReader r;
  for (int i = 0; i < int(InputQueue::kKept) + 10; ++i) InputQueue::Get().Push(Key(i));
  auto got = r.Read();
  ASSERT_EQ(got.size(), InputQueue::kKept);
  // Keys 0 to kKept + 9 were pushed, ten more than the queue holds, so 0 to 9 are gone and 10 is
  // the oldest left.
  EXPECT_EQ(got.front().key, 10);
  EXPECT_EQ(got.back().key, int(InputQueue::kKept) + 9);
}

TEST_F(InputQueueTest, ANewWorldStartsWithAnEmptyQueue) {
  // This cursor predates the first push, so the empty read below shows that the new world dropped
  // the event, not that the reader came too late.
  std::uint64_t cursor = 0;
  InputQueue::Get().Push(Key(1));
  MakeWorld();
  EXPECT_TRUE(InputQueue::Get().Read(cursor).empty());
  InputQueue::Get().Push(Key(2));
  auto got = InputQueue::Get().Read(cursor);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].key, 2);
}

}  // namespace
