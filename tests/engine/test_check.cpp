#include <gtest/gtest.h>

#include <string>

#include "engine/Check.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace {

// What a caller does with a failed check: takes its way out.
int Guarded(const int* p) {
  if (!ENGINE_CHECK(p != nullptr, "Guarded needs a value")) return -1;
  return *p;
}

#ifdef NDEBUG
// Release builds: the failed check is an error line and the caller goes on.
TEST(EngineCheck, ReleaseBuildsLogTheMistakeAndGoOn) {
  engine::Log::StartCapture();
  const int seven = 7;
  EXPECT_EQ(Guarded(&seven), 7);
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_EQ(Guarded(nullptr), -1);
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  const engine::LogLine& line = engine::Log::Captured()[0];
  EXPECT_EQ(line.level, engine::LogLevel::Error);
  EXPECT_NE(line.text.find("Guarded needs a value"), std::string::npos);
  EXPECT_NE(line.text.find("p != nullptr"), std::string::npos);
  EXPECT_NE(line.text.find("test_check.cpp:"), std::string::npos);
  engine::Log::StopCapture();
}
#else
// Debug and sanitizer builds stop at the mistake, saying what and where.
TEST(EngineCheckDeathTest, DebugBuildsStopAtTheMistake) {
  const int seven = 7;
  EXPECT_EQ(Guarded(&seven), 7);
  EXPECT_DEATH(Guarded(nullptr), "Guarded needs a value.*p != nullptr.*test_check.cpp:");
}
#endif

}  // namespace

namespace {

struct Owned {
  engine::Lifetime life;
  engine::Lifetime& lifetime() { return life; }
  int value = 3;
};

// No way out exists for these two (the caller needs a reference), so every build stops at
// the mistake instead of reading through a null pointer.
TEST(EngineRequireDeathTest, TheWorldWithoutOneStopsInEveryBuild) {
  ASSERT_EQ(engine::World::Current(), nullptr);
  EXPECT_DEATH(engine::World::Get(), "No current world.*gCurrent != nullptr");
}

TEST(EngineRequireDeathTest, DereferencingAnAbsentRefStopsInEveryBuild) {
  Owned target;
  engine::Ref<Owned> ref(&target);
  EXPECT_EQ((*ref).value, 3);
  target.life.Expire();
  EXPECT_FALSE(ref);
  EXPECT_DEATH((void)(*ref).value, "Ref dereferenced while its target is absent");
  EXPECT_DEATH((void)(*engine::Ref<Owned>()).value, "Ref dereferenced while its target is absent");
}

}  // namespace
