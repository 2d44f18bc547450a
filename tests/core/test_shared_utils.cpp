/*
 * Exercises the process-wide state and helpers of SharedUtils: identity values, prefixed logging,
 * error detection in server replies and the project metadata file. The values are static and
 * returned by reference, so a test sets one by assigning to the call, and a new world puts the
 * defaults back. Logging depends on that state: lines appear only once EnableLogs is set, and the
 * current signature is masked in them. The tests read the result from the engine's captured log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/WorldFixture.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

using engine::LogLevel;
using TolvarInteractive::Shared::SharedUtils;

namespace {

class SharedUtilsTest : public testing_support::WorldTest {};

// Pairs each operation with the prefix its line must carry, so the off and on tests below cover
// the same six operations.
const std::vector<std::pair<std::string, std::function<void(std::string_view)>>> kLogOps = {
    {"Ludora: ", SharedUtils::ShowMessage_LUD}, {"Ludora: ", SharedUtils::ShowWarning_LUD},
    {"Ludora: ", SharedUtils::ShowError_LUD},   {"Brisko: ", SharedUtils::ShowMessage_VT},
    {"Brisko: ", SharedUtils::ShowWarning_VT},  {"Brisko: ", SharedUtils::ShowError_VT},
};

// Every identity value changed, then a new world: the process-wide reset brings each back.
TEST_F(SharedUtilsTest, StartsWithTheIdentityDefaults) {
  using namespace TolvarInteractive::Shared;
  // Each value differs from its default, so a reset that missed one would fail the matching check
  // below.
  SharedUtils::ProjectID() = 4711;
  SharedUtils::Signature() = "changed";
  SharedUtils::EnableLogs() = true;
  SharedUtils::TestAds() = true;
  SharedUtils::Brand() = Brands::Quarrin;
  SharedUtils::Platform() = Platforms::UDP;
  SharedUtils::Category() = ProjectCategory::Arcade;
  SharedUtils::GameOrientation() = Orientation::Portrait;

  MakeWorld();
  EXPECT_EQ(SharedUtils::ProjectID(), -1);
  // The getter must follow the same reset as the reference accessor.
  EXPECT_EQ(SharedUtils::GetProjectId(), -1);
  EXPECT_EQ(SharedUtils::Signature(), "");
  EXPECT_FALSE(SharedUtils::EnableLogs());
  EXPECT_FALSE(SharedUtils::TestAds());
  EXPECT_EQ(SharedUtils::Brand(), Brands::Strevon);
  EXPECT_EQ(SharedUtils::Platform(), Platforms::Google);
  EXPECT_EQ(SharedUtils::Category(), ProjectCategory::Action);
  EXPECT_EQ(SharedUtils::GameOrientation(), Orientation::Landscape);
}

TEST_F(SharedUtilsTest, LogOperationsWriteNothingWhileLogsAreOff) {
  for (auto& [prefix, op] : kLogOps) op("hello");
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(SharedUtilsTest, LogOperationsWriteOneInformationLineWithTheirPrefix) {
  SharedUtils::EnableLogs() = true;
  for (auto& [prefix, op] : kLogOps) {
    // Clearing per operation makes the count of one apply to this call alone.
    engine::Log::ClearCaptured();
    op("hello");
    // ASSERT rather than EXPECT: the next lines index the first entry, which must exist.
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    // Holds for the warning and error operations too; their severity does not reach the log level.
    EXPECT_EQ(engine::Log::Captured()[0].level, LogLevel::Info);
    EXPECT_EQ(engine::Log::Captured()[0].text, prefix + "hello");
  }
}

TEST_F(SharedUtilsTest, LogLinesNeverShowTheSignature) {
  SharedUtils::EnableLogs() = true;
  // Hidden because it is the current signature; the next value is hidden only because it is
  // registered through AddLogSecret.
  SharedUtils::Signature() = "5b946ed3dd584ce6367fc9e9807e7f6b8b219108";
  SharedUtils::AddLogSecret("0123456789abcdef0123456789abcdef01234567");
  SharedUtils::ShowMessage_LUD("Request Signature=5b946ed3dd584ce6367fc9e9807e7f6b8b219108&ProjectId=101");
  // The secret appears twice, so masking just the first occurrence would fail.
  SharedUtils::ShowError_VT("sig 0123456789abcdef0123456789abcdef01234567 and again "
                            "0123456789abcdef0123456789abcdef01234567");
  ASSERT_EQ(engine::Log::Captured().size(), 2u);
  for (auto& line : engine::Log::Captured()) {
    EXPECT_EQ(line.text.find("5b946ed3dd584ce6367fc9e9807e7f6b8b219108"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("0123456789abcdef0123456789abcdef01234567"), std::string::npos) << line.text;
  }
  // Only the secret is replaced; the field name and the text after it stay readable.
  EXPECT_EQ(engine::Log::Captured()[0].text, "Ludora: Request Signature=[signature hidden]&ProjectId=101");
  EXPECT_EQ(engine::Log::Captured()[1].text, "Brisko: sig [signature hidden] and again [signature hidden]");
}

// One server reply with the verdict expected from each check. The ignore flag drops only the word
// "failed": "Request FAILED" gives true without it and false with it, while "INVALID project"
// gives true both ways.
struct ErrorCase {
  const char* reply;
  bool lud;         // HasError_LUD(reply, false)
  bool ludIgnore;   // HasError_LUD(reply, true)
  bool vt;          // HasError_VT(reply)
};

TEST_F(SharedUtilsTest, ErrorWordsInEveryLetterCase) {
  const ErrorCase cases[] = {
      {"Request FAILED", true, false, true},
      {"failed", true, false, true},
      {"Sorry, no project", true, true, true},
      {"Signature Mismatch", true, true, true},
      {"INVALID project", true, true, true},
      {"{\"Data\":[]}", false, false, false},
      {"", false, false, false},
      {"fail", false, false, false},
      // Only ASCII letters are lowered: a dotted capital I is not an "i".
      {"\xC4\xB0NVALID", false, false, false},
      {"M\xC4\xB0SMATCH", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SharedUtils::HasError_LUD(c.reply, false), c.lud) << c.reply;
    EXPECT_EQ(SharedUtils::HasError_LUD(c.reply, true), c.ludIgnore) << c.reply;
    EXPECT_EQ(SharedUtils::HasError_VT(c.reply), c.vt) << c.reply;
  }
}

TEST_F(SharedUtilsTest, MetaFileBesideTheDataFolder) {
  // Assets in <tmp>/game/assets: the metadata lives in <tmp>/game/ProjectSettings.
  std::string assets = data.path() + "/game/assets";
  ASSERT_TRUE(engine::Files::MakeDirs(assets));
  // The metadata path is derived from the asset root: its last folder is replaced, so game/assets
  // leads to game/ProjectSettings.
  engine::Application::SetAssetRoots({assets});
  const std::string meta = data.path() + "/game/ProjectSettings/ProjectMeta.asset";
  EXPECT_EQ(SharedUtils::GetSavePath(), meta);
  // A file that does not exist yet gives false.
  EXPECT_FALSE(SharedUtils::GetMeta());
  ASSERT_TRUE(engine::Files::WriteAtomic(meta, "{}"));
  EXPECT_TRUE(SharedUtils::GetMeta());
  // The file now exists but does not parse, which must also give false.
  ASSERT_TRUE(engine::Files::WriteAtomic(meta, "not json"));
  engine::Log::ClearCaptured();
  EXPECT_FALSE(SharedUtils::GetMeta());
  EXPECT_TRUE(engine::Log::Captured().empty());  // logs are off
  SharedUtils::EnableLogs() = true;
  // The same broken file is read again, this time with logs on, and the failure leaves exactly one
  // line.
  EXPECT_FALSE(SharedUtils::GetMeta());
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  const std::string line = engine::Log::Captured()[0].text;
  // rfind with position 0 tests for a prefix, leaving the reason after it open.
  EXPECT_EQ(line.rfind("Ludora: ProjectMeta.asset could not be read: ", 0), 0u) << line;
  // The line names the file but must not reveal the folder it lies in.
  EXPECT_EQ(line.find(data.path()), std::string::npos) << line;
}

}  // namespace
