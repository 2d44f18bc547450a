// Every file the game writes while it plays goes to the background writer: the frame that
// changes a preference, a best record or the scheduled notifications never waits on the disk,
// the newest bytes land, and a write that fails is told on a later frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/WorldFixture.h"
#include "native/Notifications.h"
#include "persistence/BestRecords.h"

namespace {

namespace fs = std::filesystem;

struct OffFrameWriter {
  const char* name;
  const char* file;
  std::function<void(int)> change;  // the n-th change of the file's content
  const char* failurePrefix;        // what the log says before the reason
  const char* third;                // a piece of the file as the third change left it
};

void PrintTo(const OffFrameWriter& w, std::ostream* os) { *os << w.name; }

class WritesOffFrame : public testing_support::WorldTest, public testing::WithParamInterface<OffFrameWriter> {
 protected:
  std::string Path() { return data.file(GetParam().file); }
};

TEST_P(WritesOffFrame, TheChangingFrameLeavesTheDiskToTheWriterAndTheNewestLands) {
  engine::BackgroundWriter::Hold(true);  // the writer thread starts nothing
  for (int i = 1; i <= 3; ++i) GetParam().change(i);
  EXPECT_FALSE(fs::exists(Path())) << "written on the calling thread";
  const auto held = engine::BackgroundWriter::GetStats();
  EXPECT_GE(held.submitted, 3u);
  EXPECT_EQ(held.written, 0u);
  engine::BackgroundWriter::Hold(false);
  engine::BackgroundWriter::Flush();
  ASSERT_TRUE(fs::exists(Path()));
  EXPECT_NE(engine::Files::ReadAll(Path())->find(GetParam().third), std::string::npos) << *engine::Files::ReadAll(Path());
  EXPECT_EQ(engine::BackgroundWriter::GetStats().failed, 0u);
}

TEST_P(WritesOffFrame, AFailedWriteIsToldOnTheNextFrameInTheFilesOwnWords) {
  fs::create_directories(Path() + "/in-the-way");  // a folder where the file would go
  engine::BackgroundWriter::Hold(true);
  GetParam().change(1);  // its load also warns of the folder in the way
  const std::size_t before = Lines(engine::LogLevel::Warning).size();
  engine::BackgroundWriter::Settle(Path());  // the write is made here, and fails
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), before) << "told off the frame";
  Frame();
  const auto warnings = Lines(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), before + 1) << testing::PrintToString(warnings);
  EXPECT_EQ(warnings.back().rfind(std::string(GetParam().failurePrefix) + "Could not replace " + Path(), 0), 0u)
      << warnings.back();
  EXPECT_TRUE(fs::is_directory(Path() + "/in-the-way"));
}

INSTANTIATE_TEST_SUITE_P(
    GameFiles, WritesOffFrame,
    testing::Values(
        OffFrameWriter{"Preferences", "prefs.json", [](int i) { engine::Preferences::SetInt("Volume", i); }, "",
                       R"("Volume": 3)"},
        OffFrameWriter{"BestRecords", "BestRecords.json",
                       [](int i) { TolvarInteractive::Ludora::BestRecords::Instance().Record(1, i, i); },
                       "Best records could not be written: ", R"("Stars": 3)"},
        OffFrameWriter{"Notifications", "Notifications.json",
                       [](int i) {
                         native::Notification n;
                         n.identifier = "reminder";
                         n.title = "Come back";
                         n.intervalSeconds = 3600.0 * i;
                         native::Notifications::Schedule(n, [](const std::string&) {});
                       },
                       "Notifications: the scheduled set could not be stored: ", R"("intervalSeconds": 10800)"}),
    [](const testing::TestParamInfo<OffFrameWriter>& info) { return std::string(info.param.name); });

}  // namespace
