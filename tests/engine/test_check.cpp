#include <gtest/gtest.h>

#include <string>

#include "engine/Check.h"
#include "engine/Log.h"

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
