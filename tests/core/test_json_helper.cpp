/*
 * Checks how replies of the form {"Data":[...]} become lists of records, and what is logged when a
 * reply does not fit. A wrong-typed member costs only that member, while a reply of another form
 * gives an empty list; both leave a warning. The log checks look at all captured lines, so they
 * rely on a log that is empty beforehand.
 */
#include <gtest/gtest.h>

#include "engine/WorldFixture.h"
#include "core/JsonHelper.h"
#include "core/SharedRecords.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"

using engine::LogLevel;
using TolvarInteractive::Shared::JsonHelper;
using TolvarInteractive::Shared::MediationData;
using TolvarInteractive::Shared::SharedUtils;

namespace {

// Its defaults "none" and -1 differ from empty and zero, so a member that was absent can be told
// from one that was read.
struct Banner {
  std::string Platform = "none";
  int BannerSize = -1;
  float AdTimer = 0;
  template <class V>
  void VisitFields(V& v) {
    // The text is the name looked up in the JSON, and the member is passed along to receive the
    // value.
    v("Platform", Platform);
    v("BannerSize", BannerSize);
    v("AdTimer", AdTimer);
  }
};

class JsonHelperTest : public testing_support::WorldTest {};

TEST_F(JsonHelperTest, ReadsEachElementByNameKeepingDefaultsAndIgnoringExtras) {
  // The first element has an unknown BannerPosition, which is skipped without a warning; the
  // second has only AdTimer and keeps the other defaults.
  auto list = JsonHelper::FromJson<Banner>(
      R"({"Data":[{"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":30.0},{"AdTimer":12.5}]})");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Platform, "Google");
  EXPECT_EQ(list[0].BannerSize, 4);
  EXPECT_FLOAT_EQ(list[0].AdTimer, 30.0f);
  EXPECT_EQ(list[1].Platform, "none");
  EXPECT_EQ(list[1].BannerSize, -1);
  EXPECT_FLOAT_EQ(list[1].AdTimer, 12.5f);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(JsonHelperTest, EmptyDataGivesAnEmptyList) {
  EXPECT_TRUE(JsonHelper::FromJson<MediationData>(R"({"Data":[]})").empty());
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(JsonHelperTest, RepliesOfAnotherFormGiveAnEmptyListAndAWarning) {
  for (const char* reply : {"", "Invalid Signature", "[1,2]", R"({"Items":[]})", R"({"Data":{"a":1}})"}) {
    // Cleared for each reply so that the count of one below belongs to this reply alone.
    engine::Log::ClearCaptured();
    EXPECT_TRUE(JsonHelper::FromJson<MediationData>(reply).empty()) << reply;
    ASSERT_EQ(engine::Log::Captured().size(), 1u) << reply;
    EXPECT_EQ(engine::Log::Captured()[0].level, LogLevel::Warning);
  }
}

TEST_F(JsonHelperTest, WrongTypedMembersAreReportedAndTheRestIsKept) {
  auto list = JsonHelper::FromJson<MediationData>(
      R"({"Data":[{"MediationKey":"k1","Platform":"Google"},{"MediationKey":7,"Platform":"Apple"}]})");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].MediationKey, "k1");
  EXPECT_EQ(list[1].MediationKey, "");
  EXPECT_EQ(list[1].Platform, "Apple");
  // The index counts from 0, so Data[1] is the second element. Its number 7 is not turned into
  // text.
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "JsonHelper: Data[1].MediationKey: expected a text"));
}

TEST_F(JsonHelperTest, WarningsDoNotQuoteTheSignature) {
  SharedUtils::Signature() = "5b946ed3dd584ce6367fc9e9807e7f6b8b219108";
  // The reply breaks off inside the string that holds the signature, where a parser's own error
  // text would tend to quote what it read last.
  JsonHelper::FromJson<MediationData>(R"({"Data":[{"MediationKey":"5b946ed3dd584ce6367fc9e9807e7f6b8b219108)");
  // Without a captured line the loop below would pass without checking anything.
  ASSERT_FALSE(engine::Log::Captured().empty());
  for (auto& line : engine::Log::Captured())
    EXPECT_EQ(line.text.find("5b946ed3dd584ce6367fc9e9807e7f6b8b219108"), std::string::npos) << line.text;
}

}  // namespace
