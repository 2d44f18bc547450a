// The best-record file beside the save file: kept figures, atomic writes, damaged files
// moved aside, and the save file left as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/WorldFixture.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "persistence/BestRecords.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;

namespace {

class BestRecordsTest : public testing_support::WorldTest {
 protected:
  std::string Path() { return BestRecords::GetPath(); }
  // What a new process reads.
  BestRecords Reloaded() {
    BestRecords r;
    r.Load();
    return r;
  }
};

TEST_F(BestRecordsTest, LivesBesideTheSaveFile) {
  EXPECT_EQ(std::filesystem::path(Path()).parent_path(), std::filesystem::path(LUD_SaveLoad::GetSavePath()).parent_path());
  EXPECT_EQ(std::filesystem::path(Path()).filename(), "BestRecords.json");
}

TEST_F(BestRecordsTest, AWorseResultNeverLowersABestAndEachFigureIsKeptOnItsOwn) {
  BestRecords& records = BestRecords::Instance();
  EXPECT_TRUE(records.Record(2, 2, 5));
  EXPECT_FALSE(records.Record(2, 1, 3));  // worse in both: nothing changes, nothing written
  EXPECT_TRUE(records.Record(2, 1, 9));   // more flips, fewer stars: the stars stay
  EXPECT_TRUE(records.Record(1, 3, 0));
  for (const BestRecords& r : {records, Reloaded()}) {
    EXPECT_EQ(r.Best(2).Stars, 2);
    EXPECT_EQ(r.Best(2).Flips, 9);
    EXPECT_EQ(r.Best(1).Stars, 3);
    EXPECT_EQ(r.Best(7).Stars, 0);  // never won
  }
  ASSERT_EQ(Reloaded().Levels.size(), 2u);
  EXPECT_EQ(Reloaded().Levels[0].Level, 1);  // in level order
}

// A write lands whole or not at all: it goes through a temporary file renamed over the
// old one, and leaves no temporary behind.
TEST_F(BestRecordsTest, WritesAreAtomicAndLeaveNoTemporaryFiles) {
  BestRecords::Instance().Record(1, 1, 1);
  const std::string before = engine::Files::ReadAll(Path()).value_or("");
  BestRecords::Instance().Record(1, 3, 4);
  const std::string after = engine::Files::ReadAll(Path()).value_or("");
  EXPECT_NE(before, after);
  EXPECT_TRUE(BestRecords::Parse(after).has_value());
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path()))
    EXPECT_FALSE(engine::Files::IsTemporaryName(entry.path().filename().string())) << entry.path();
}

struct DamageCase {
  const char* name;
  std::string text;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
class DamagedRecordsTest : public BestRecordsTest, public testing::WithParamInterface<DamageCase> {};

// A damaged file is moved aside, the records start empty and the next win writes a good
// file; the save file is untouched.
TEST_P(DamagedRecordsTest, IsMovedAsideAndTheRecordsStartAfresh) {
  SaveData::Instance()->Coins = 77;
  LUD_SaveLoad::SaveProgress();
  const std::string save = engine::Files::ReadAll(LUD_SaveLoad::GetSavePath()).value_or("");
  ASSERT_TRUE(engine::Files::WriteAtomic(Path(), GetParam().text));

  BestRecords& records = BestRecords::Instance();
  EXPECT_TRUE(records.Levels.empty());
  bool told = false;
  for (const auto& line : engine::Log::Captured())
    told |= line.level == engine::LogLevel::Warning && line.text.starts_with("Best records could not be read");
  EXPECT_TRUE(told);
  EXPECT_EQ(engine::Files::ReadAll(Path() + ".damaged").value_or(""), GetParam().text);
  EXPECT_FALSE(engine::Files::Exists(Path()));
  EXPECT_EQ(engine::Files::ReadAll(LUD_SaveLoad::GetSavePath()).value_or(""), save);

  EXPECT_TRUE(records.Record(1, 2, 3));
  EXPECT_EQ(Reloaded().Best(1).Stars, 2);
}
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedRecordsTest,
    testing::Values(DamageCase{"NotJson", "{\"Levels\": [ {\"Level\": 1,"}, DamageCase{"NotAnObject", "[1, 2, 3]"},
                    DamageCase{"WrongTypes", R"({"Levels": [{"Level": "one", "Stars": 2, "Flips": 1}]})"},
                    DamageCase{"NoSuchLevel", R"({"Levels": [{"Level": 0, "Stars": 2, "Flips": 1}]})"},
                    DamageCase{"FourStars", R"({"Levels": [{"Level": 1, "Stars": 4, "Flips": 1}]})"},
                    DamageCase{"NestedTooDeeply", std::string(5000, '[') + std::string(5000, ']')},
                    DamageCase{"TooLarge", "{\"Levels\": []}" + std::string(300 * 1024, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BestRecordsTest, AFileOfOurOwnReadsBack) {
  const auto parsed = BestRecords::Parse(R"({"Levels": [{"Level": 3, "Stars": 3, "Flips": 12}]})");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->Best(3).Flips, 12);
  EXPECT_EQ(BestRecords::Parse(parsed->Text())->Best(3).Stars, 3);
}

}  // namespace
