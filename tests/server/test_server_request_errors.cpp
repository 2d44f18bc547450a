#include "server/ServerFixture.h"

#include "Signature.h"

#include <ostream>

namespace {

using namespace server_test;

const char* const kFormPaths[] = {"/lud/fetchproject.php", "/lud/fetchadplacements.php", "/vt/fetchServerAdIds.php",
                                  "/tolvarads/scripts/fetchcpproject.php", "/tolvarads/scripts/fetchcpadurl.php"};

// One change to an endpoint's valid fields: drop the field when `value` is null, else set it.
struct BadRequest {
  std::string name;
  std::string field;
  const char* value;
  std::string expected; // a part of the error reply
  bool projectOnly = false; // the links request has no ProjectId of its own
};

const BadRequest kBadRequests[] = {
    {"WrongSignature", "Signature", "test-owner-signature-0123456789abcdefghiX", "Signature mismatch"},
    {"SignaturePrefix", "Signature", "test-owner-signature-0123456789abcdefghi", "Signature mismatch"},
    {"SignatureLonger", "Signature", "test-owner-signature-0123456789abcdefghijk", "Signature mismatch"},
    {"EmptySignature", "Signature", "", "Signature mismatch"},
    {"NoSignature", "Signature", nullptr, "missing field Signature"},
    {"NoPlatform", "Platform", nullptr, "missing field Platform"},
    {"UnknownPlatform", "Platform", "Windows", "Invalid platform"},
    {"PlatformInLowerCase", "Platform", "google", "Invalid platform"},
    {"NoProjectId", "ProjectId", nullptr, "missing field ProjectId", true},
    {"UnknownProject", "ProjectId", "999", "Invalid project", true},
    {"ProjectIdNotANumber", "ProjectId", "101abc", "Invalid ProjectId", true},
    {"ProjectIdTooLarge", "ProjectId", "99999999999", "Invalid ProjectId", true},
    {"ProjectIdPlusSign", "ProjectId", "+101", "Invalid ProjectId", true},
};

struct Case {
  std::string path;
  BadRequest bad;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.path << " " << c.bad.name; }

std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (const char* path : kFormPaths)
    for (const auto& bad : kBadRequests)
      if (!(bad.projectOnly && std::string(path) == "/tolvarads/scripts/fetchcpadurl.php")) out.push_back({path, bad});
  // Only the requests that carry them check these.
  out.push_back({"/lud/fetchproject.php", {"NoVersion", "Version", nullptr, "missing field Version"}});
  out.push_back({"/tolvarads/scripts/fetchcpproject.php", {"UnknownBrand", "Brand", "Acme", "Invalid brand"}});
  out.push_back({"/tolvarads/scripts/fetchcpproject.php", {"UnknownCategory", "Category", "Chess", "Invalid category"}});
  out.push_back({"/tolvarads/scripts/fetchcpadurl.php", {"FewerIdsThanCount", "Count", "3", "missing field ProjectId3"}});
  out.push_back({"/tolvarads/scripts/fetchcpadurl.php", {"CountTooLarge", "Count", "100000", "Invalid Count"}});
  out.push_back({"/tolvarads/scripts/fetchcpadurl.php", {"NegativeCount", "Count", "-1", "Invalid Count"}});
  out.push_back({"/tolvarads/scripts/fetchcpadurl.php", {"IdNotANumber", "ProjectId2", "x", "Invalid ProjectId2"}});
  return out;
}

class ServerRequestErrors : public SeededServerSuite, public ::testing::WithParamInterface<Case> {};

// Every bad request gets a plain 200 reply with the words that this endpoint's check in the
// game recognises, so the game logs it instead of reading it as data.
TEST_P(ServerRequestErrors, AnswerWithTheErrorWordsTheGameLooksFor) {
  const Case& c = GetParam();
  FieldList fields;
  bool replaced = false;
  for (auto [k, v] : ValidFields(c.path)) {
    if (k == c.bad.field) {
      replaced = true;
      if (!c.bad.value) continue;
      v = c.bad.value;
    }
    fields.emplace_back(k, v);
  }
  if (!replaced && c.bad.value) fields.emplace_back(c.bad.field, c.bad.value);
  const std::string reply = PostTo(c.path, fields);
  EXPECT_NE(reply.find(c.bad.expected), std::string::npos) << reply;
  EXPECT_TRUE(GameSeesError(c.path, reply)) << reply;
  EXPECT_EQ(reply.find('{'), std::string::npos) << "an error reply is never JSON: " << reply;
}

INSTANTIATE_TEST_SUITE_P(AllEndpoints, ServerRequestErrors, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.path.substr(info.param.path.rfind('/') + 1);
                           name = name.substr(0, name.find('.')) + "_" + info.param.bad.name;
                           return name;
                         });

// Values written like SQL reach the database only as bound data: each is refused for what it
// is, and the tables are all still there afterwards.
using ServerRobustness = SeededServerSuite;

TEST_F(ServerRobustness, SqlLookingValuesAreOnlyData) {
  const std::pair<std::string, std::string> injections[] = {
      {"Signature", "' OR '1'='1"},
      {"Signature", "x'); DROP TABLE projects; --"},
      {"ProjectId", "101 OR 1=1"},
      {"ProjectId", "101; DELETE FROM placements"},
      {"Platform", "Google' OR platform <> '"},
      {"Platform", "Google\"; DROP TABLE placements; --"},
  };
  for (const char* path : {"/lud/fetchproject.php", "/lud/fetchadplacements.php", "/vt/fetchServerAdIds.php"}) {
    for (const auto& [field, value] : injections) {
      FieldList fields = ValidFields(path);
      for (auto& [k, v] : fields)
        if (k == field) v = value;
      const std::string reply = PostTo(path, fields);
      EXPECT_TRUE(GameSeesError(path, reply)) << path << " " << field << "=" << value << ": " << reply;
    }
  }
  const auto placements = nlohmann::json::parse(PostTo("/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php")));
  EXPECT_EQ(placements.at("Data").size(), 7u);
  const std::string record = PostTo("/lud/fetchproject.php", ValidFields("/lud/fetchproject.php"));
  EXPECT_TRUE(nlohmann::json::accept(record)) << record;
}

// A form larger than the server's limit is refused by the HTTP layer, not read.
TEST_F(ServerRobustness, AnOversizedFormIsRefused) {
  FieldList fields = ValidFields("/lud/fetchproject.php");
  fields.emplace_back("Padding", std::string(70 * 1024, 'a'));
  EXPECT_EQ(PostTo("/lud/fetchproject.php", fields), "<status 413>");
  EXPECT_EQ(PostTo("/probe", {}), "<status 404>");
}

// The comparison hashes both sides to fixed-size digests and compares those with
// CRYPTO_memcmp: no early exit on the first different byte or on a different length.
TEST(SignatureCheck, MatchesOnlyTheWholeStoredSignature) {
  using productserver::SignatureMatches;
  const std::string stored = kTestSignature;
  EXPECT_TRUE(SignatureMatches(stored, stored));
  EXPECT_FALSE(SignatureMatches(stored.substr(0, stored.size() - 1), stored));
  EXPECT_FALSE(SignatureMatches(stored + "k", stored));
  EXPECT_FALSE(SignatureMatches("X" + stored.substr(1), stored));
  EXPECT_FALSE(SignatureMatches("", stored));
  EXPECT_FALSE(SignatureMatches(std::string("test\0owner", 10), "test"));
  // A project stored without a signature cannot be reached with an empty one.
  EXPECT_FALSE(SignatureMatches("", ""));
}

} // namespace
