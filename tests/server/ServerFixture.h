// A seeded product server in a temporary folder: a settings file with a test signature, the
// database and creatives made by the real seed command, and the server started on them.
#pragma once

#include "engine/WorldFixture.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace server_test {

using productserver::Exit;
using productserver::RunToEnd;
using productserver::ServerExe;
using productserver::ServerProcess;

// Goes into the settings file that the seed command reads and into the requests of ValidFields, so
// the seeded project and the requests agree on it. kProject is shared in the same way.
inline constexpr const char* kTestSignature = "test-owner-signature-0123456789abcdefghij";
inline constexpr int kProject = 101;

using FieldList = std::vector<std::pair<std::string, std::string>>;

// A seeded folder: <dir>/seed.db, <dir>/creatives/.
class SeededFolder {
public:
  // The settings file is written first because the seed command is given its path. The command
  // runs to its end here, so the database and creatives are ready for a server once the object
  // exists. A failed seed does not throw: its exit code and output are kept in seed(), and the
  // user of the folder has to check them.
  SeededFolder() {
    settings_ = dir_.Write("LUDSettings.json", nlohmann::json{{"UserSignature", kTestSignature},
                                                              {"ProjectID", kProject},
                                                              {"ProjectData_Google",
                                                               {{"ProjectName", "Trampoline Trooper"},
                                                                {"Brand", "Strevon"},
                                                                {"Category", "Arcade"}}}}
                                                   .dump());
    seed_ = RunToEnd({"seed", "--db", db(), "--creatives", creatives(), "--settings", settings_}, dir_.file("seed.log"));
  }
  const testing_support::TempDir& dir() const { return dir_; }
  std::string db() const { return dir_.file("seed.db"); }
  std::string creatives() const { return dir_.file("creatives"); }
  const Exit& seed() const { return seed_; }
  // Returns a new list each time, so a test can append options such as --eea for its own server
  // without changing what others get.
  std::vector<std::string> ServeArgs() const { return {"--db", db(), "--creatives", creatives()}; }

private:
  testing_support::TempDir dir_;
  std::string settings_;
  Exit seed_;
};

// The fields a well-formed request of each form endpoint carries.
inline FieldList ValidFields(const std::string& path) {
  const std::string id = std::to_string(kProject);
  if (path == "/lud/fetchproject.php")
    return {{"ProjectId", id}, {"Signature", kTestSignature}, {"Version", "0.1.0"}, {"Platform", "Google"}};
  if (path == "/lud/fetchadplacements.php" )
    return {{"ProjectId", id}, {"Signature", kTestSignature}, {"Platform", "Google"}};
  if (path == "/vt/fetchServerAdIds.php")
    return {{"Signature", kTestSignature}, {"ProjectId", id}, {"Platform", "Google"}};
  if (path == "/tolvarads/scripts/fetchcpproject.php")
    return {{"ProjectId", id}, {"Signature", kTestSignature}, {"Platform", "Google"}, {"Brand", "Strevon"},
            {"Category", "Arcade"}};
  // Any path not matched above gets the fields of the ad link request. Its projects are numbered
  // from ProjectId1, and Count says how many there are, so the two must be changed together.
  return {{"ProjectId1", "201"}, {"ProjectId2", "202"}, {"Signature", kTestSignature}, {"Platform", "Google"},
          {"Count", "2"}};
}

// A form post; the reply text, or "<transport error>" / "<status N>" so a failure reads well.
inline std::string Post(httplib::Client& client, const std::string& path, const FieldList& fields) {
  // Params is a multimap, so the fields are sent sorted by name and not in the order of the list.
  // A test that depends on the order has to write the body by hand.
  httplib::Params params;
  for (const auto& [k, v] : fields) params.emplace(k, v);
  auto res = client.Post(path.c_str(), params);
  if (!res) return "<transport error>";
  if (res->status != 200) return "<status " + std::to_string(res->status) + ">";
  return res->body;
}

// One server for a whole suite: the form replies only read the database.
class SeededServerSuite : public ::testing::Test {
protected:
  // The folder comes first, as the server's arguments name files inside it. Both are static
  // because the suite's tests each run in a new fixture object but share one server.
  static void SetUpTestSuite() {
    folder_ = new SeededFolder();
    server_ = new ServerProcess(folder_->ServeArgs(), folder_->dir().file("server.log"));
  }
  static void TearDownTestSuite() {
    // The server goes before the folder that holds its database and log. The pointers are then
    // cleared so that none is left dangling.
    delete server_;
    delete folder_;
    server_ = nullptr;
    folder_ = nullptr;
  }
  // Setup problems are reported here, before each test body: a failed seed shows the command's
  // output, and port 0 means that the server never came up. The client is new for each test, so
  // settings made on one do not carry over.
  void SetUp() override {
    ASSERT_EQ(folder_->seed().code, 0) << folder_->seed().output;
    ASSERT_NE(server_->port(), 0) << "the server did not start";
    client_ = server_->Client();
  }
  std::string PostTo(const std::string& path, const FieldList& fields) { return Post(*client_, path, fields); }

  static SeededFolder* folder_;
  static ServerProcess* server_;
  std::unique_ptr<httplib::Client> client_;
};

// inline allows these definitions to stand in a header that several test sources include.
inline SeededFolder* SeededServerSuite::folder_ = nullptr;
inline ServerProcess* SeededServerSuite::server_ = nullptr;

// The client's error-word checks, as the game applies them to each endpoint's reply.
inline bool ContainsAnyLower(std::string text, std::initializer_list<const char*> words) {
  // Only the text is lowered, so the words passed in must be lower case already. The cast to
  // unsigned char is needed because tolower is undefined for negative values, which bytes above
  // 127 can be where char is signed.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}
// The rules differ by endpoint, so the path must be the one the reply came from. A reply with
// "failed" is no error for placements, and for the ad identifiers only the capitalised "Failed"
// and "Invalid" count. Any other path uses the full word list in any case.
inline bool GameSeesError(const std::string& path, const std::string& reply) {
  if (path == "/lud/fetchadplacements.php") return ContainsAnyLower(reply, {"sorry", "invalid", "mismatch"});
  if (path == "/vt/fetchServerAdIds.php")
    return reply.find("Failed") != std::string::npos || reply.find("Invalid") != std::string::npos;
  return ContainsAnyLower(reply, {"failed", "sorry", "invalid", "mismatch"});
}

} // namespace server_test
