/*
 * Asks a running server for paths that lead out of its creatives folder, or that name no plain
 * file in it, and expects 404 for each. The suite seeds one folder, plants files around the
 * creatives and starts one server; the table at the end supplies the paths, one test for each.
 * Every test also fetches a real icon, so a server that answers 404 to everything would not pass.
 */
#include "server/ServerFixture.h"

#include <filesystem>
#include <ostream>

namespace {

using namespace server_test;

struct RawPath {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  std::string name;
  std::string path; // sent as is, after "/tolvarads/ads/"
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RawPath. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const RawPath& p, std::ostream* os) { *os << p.path; }

// Beside the creatives folder lie the database and a secret; a symlink inside points out.
class ServerCreatives : public ::testing::TestWithParam<RawPath> {
protected:
  static void SetUpTestSuite() {
    folder_ = new SeededFolder();
    folder_->dir().Write("secret.txt", "not for download");
    // The full path of this sibling starts with the same characters as the creatives folder, so
    // comparing the two as plain strings, without a separator at the end, would let it through.
    folder_->dir().Write("creatives-old/201/icon.png", "an old folder whose name begins like the real one");
    // With an error code the call does not throw where links cannot be made; the Symlink case then
    // asks for a path that does not exist.
    std::error_code ec;
    std::filesystem::create_directory_symlink(folder_->dir().path(), folder_->creatives() + "/outside", ec);
    server_ = new ServerProcess(folder_->ServeArgs(), folder_->dir().file("server.log"));
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  static SeededFolder* folder_;
  static ServerProcess* server_;
};
SeededFolder* ServerCreatives::folder_ = nullptr;
ServerProcess* ServerCreatives::server_ = nullptr;

TEST_P(ServerCreatives, APathThatLeavesTheFolderIsNotFound) {
  ASSERT_NE(server_->port(), 0);
  auto client = server_->Client();
  client->set_url_encode(false); // the raw path reaches the server exactly as written here
  auto res = client->Get(("/tolvarads/ads/" + GetParam().path).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  EXPECT_EQ(res->body.find("not for download"), std::string::npos);
  // An SQLite database file begins with the text "SQLite format 3", so this word in the body would
  // mean that seed.db had been sent.
  EXPECT_EQ(res->body.find("SQLite"), std::string::npos);
  // The folder's own files still download.
  auto good = client->Get("/tolvarads/ads/201/icon.png");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
}

// Some cases need a second look. "%252e" becomes "%2e" after one decoding and a dot only after
// two. "%00" would end a C string right after "icon.png". DotSegment and EmptySegment lead to an
// icon that exists, and still 404 is expected: a path has to be written plainly.
INSTANTIATE_TEST_SUITE_P(
    Traversal, ServerCreatives,
    ::testing::Values(RawPath{"DotDot", "../secret.txt"}, RawPath{"DotDotDatabase", "../seed.db"},
                      RawPath{"DotDotInside", "201/../../secret.txt"}, RawPath{"DotDotSibling", "../creatives-old/201/icon.png"},
                      RawPath{"EncodedDots", "%2e%2e/secret.txt"}, RawPath{"EncodedSlash", "..%2fsecret.txt"},
                      RawPath{"EncodedAll", "%2E%2E%2Fsecret.txt"}, RawPath{"DoubleEncoded", "%252e%252e/secret.txt"},
                      RawPath{"Absolute", "/etc/passwd"}, RawPath{"EncodedAbsolute", "%2fetc%2fpasswd"},
                      RawPath{"Backslash", "..\\secret.txt"}, RawPath{"EncodedBackslash", "..%5csecret.txt"},
                      RawPath{"Nul", "201/icon.png%00.txt"}, RawPath{"DotSegment", "./201/icon.png"},
                      RawPath{"Symlink", "outside/secret.txt"}, RawPath{"AFolder", "201"},
                      RawPath{"Missing", "201/missing.png"}, RawPath{"EmptySegment", "201//icon.png"}),
    [](const ::testing::TestParamInfo<RawPath>& info) { return info.param.name; });

} // namespace
