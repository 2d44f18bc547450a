/*
 * Downloads creative files over HTTP and checks what the server hands out, what it refuses and how
 * it answers conditional and partial requests. The first suite sends one unusual path per test and
 * expects 404; the second serves a file of predictable bytes and compares bodies and headers with
 * it. Each suite starts one server on one seeded folder and keeps both for its tests, so a test
 * that changes a file has to put it back. The folder is made before the server and deleted after
 * it.
 */
#include "server/ServerFixture.h"

#include <filesystem>
#include <ostream>

namespace {

using namespace server_test;

struct RawPath {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::string path; // sent as is, after "/tolvarads/ads/"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RawPath. Without it a failing test would show the parameter as raw bytes.
void PrintTo(const RawPath& p, std::ostream* os) { *os << p.path; }

// Beside the creatives folder lie the database and a secret; a symlink inside points out.
class ServerCreatives : public ::testing::TestWithParam<RawPath> {
protected:
  static void SetUpTestSuite() {
    folder_ = new SeededFolder();
    folder_->dir().Write("secret.txt", "not for download");
    // A check that only compares the start of the resolved path with the folder's name would
    // accept this sibling, since "creatives-old" begins with "creatives".
    folder_->dir().Write("creatives-old/201/icon.png", "an old folder whose name begins like the real one");
    std::error_code ec;
    // The link leads to the parent folder, so outside/secret.txt names the secret. An error is
    // ignored: where links can't be made the Symlink case asks for a file that does not exist.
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
  // The suite's setup cannot tell a test that the server failed to start, so each test checks the
  // port first.
  ASSERT_NE(server_->port(), 0);
  auto client = server_->Client();
  client->set_url_encode(false); // the raw path reaches the server exactly as written here
  auto res = client->Get(("/tolvarads/ads/" + GetParam().path).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  EXPECT_EQ(res->body.find("not for download"), std::string::npos);
  // A SQLite database file begins with the text "SQLite format 3", so this catches the content of
  // seed.db in the reply.
  EXPECT_EQ(res->body.find("SQLite"), std::string::npos);
  // The folder's own files still download.
  auto good = client->Get("/tolvarads/ads/201/icon.png");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
}

// Some rows leave the folder, others only look odd. DotSegment, EmptySegment and Nul would name
// the real 201/icon.png if the server tidied the path or cut it at the zero byte, and they must
// still be 404. DoubleEncoded holds %25, so decoding once gives the literal text %2e%2e and only a
// second decoding would make it two dots.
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

namespace {

using namespace server_test;

// A creative of known bytes, asked for whole, in pieces and against a version the client holds.
class CreativeDownloads : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder_ = new SeededFolder();
    // Byte i is the letter at i % 26, so a shifted range shows up as wrong letters. The length of
    // 100000 is repeated in the Content-Range texts below.
    for (int i = 0; i < 100000; ++i) bytes_.push_back(static_cast<char>('a' + i % 26));
    folder_->dir().Write("creatives/201/clip.mp4", bytes_);
    server_ = new ServerProcess(folder_->ServeArgs(), folder_->dir().file("server.log"));
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  // Makes a new client for each request, so no connection is carried from one case to the next.
  static httplib::Result Get(const httplib::Headers& headers) {
    return server_->Client()->Get("/tolvarads/ads/201/clip.mp4", headers);
  }
  static SeededFolder* folder_;
  static ServerProcess* server_;
  static std::string bytes_;
};
SeededFolder* CreativeDownloads::folder_ = nullptr;
ServerProcess* CreativeDownloads::server_ = nullptr;
std::string CreativeDownloads::bytes_;

// The plain download comes first because the cases send its ETag and Last-Modified back to the
// server.
TEST_F(CreativeDownloads, CarryValidatorsAndAnswerOnlyWhatChanged) {
  ASSERT_NE(server_->port(), 0);
  auto whole = Get({});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, bytes_);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
  EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
  const std::string etag = whole->get_header_value("ETag");
  const std::string modified = whole->get_header_value("Last-Modified");
  ASSERT_FALSE(etag.empty());
  ASSERT_NE(modified.find("GMT"), std::string::npos) << modified;

  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
  };
  // The last row sends a date that alone gives 304, as "same date" shows, next to a tag that does
  // not match; the 200 proves that the date is ignored once a tag is present.
  const Case cases[] = {
      {"same tag", {{"If-None-Match", etag}}, 304},
      {"tag among others", {{"If-None-Match", "\"other\", " + etag}}, 304},
      {"weak form of the tag", {{"If-None-Match", "W/" + etag}}, 304},
      {"other tag", {{"If-None-Match", "\"other\""}}, 200},
      {"same date", {{"If-Modified-Since", modified}}, 304},
      {"older date", {{"If-Modified-Since", "Mon, 01 Jan 2001 00:00:00 GMT"}}, 200},
      {"tag wins over date", {{"If-None-Match", "\"other\""}, {"If-Modified-Since", modified}}, 200},
  };
  for (const Case& c : cases) {
    auto res = Get(c.headers);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
    // Ties the body to the status both ways: a 304 must be empty and a 200 must not be.
    EXPECT_EQ(res->body.empty(), c.status == 304) << c.name;
  }

  // After the file changes, the old tag no longer matches.
  folder_->dir().Write("creatives/201/clip.mp4", bytes_ + "more");
  auto changed = Get({{"If-None-Match", etag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_NE(changed->get_header_value("ETag"), etag);
  // The file is shared with the range test, which compares replies with bytes_ and expects a size
  // of 100000.
  folder_->dir().Write("creatives/201/clip.mp4", bytes_);
}

// A cut download resumes from where it stopped; a resume against a changed file gets the whole
// new file; a range past the end is refused with the size.
TEST_F(CreativeDownloads, RangesResumeACutDownload) {
  ASSERT_NE(server_->port(), 0);
  // Asked for afresh, since the other test rewrites the file and an older tag may no longer hold.
  const std::string etag = Get({})->get_header_value("ETag");
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
    std::size_t first, count; // the bytes of the file expected in the body
    // Empty where the reply must have no such header, because get_header_value returns an empty
    // string for a missing one.
    const char* contentRange;
  };
  // Positions count from 0, so the last byte is 99999. "bytes=-4" starts at 100000 - 4 = 99996;
  // "99998-200000" is cut to 99998-99999, two bytes; a start of 100000 is the first that cannot be
  // met and gives 416.
  const Case cases[] = {
      {"middle", {{"Range", "bytes=10-19"}}, 206, 10, 10, "bytes 10-19/100000"},
      {"to the end", {{"Range", "bytes=99990-"}}, 206, 99990, 10, "bytes 99990-99999/100000"},
      {"last bytes", {{"Range", "bytes=-4"}}, 206, 99996, 4, "bytes 99996-99999/100000"},
      {"past the end is cut", {{"Range", "bytes=99998-200000"}}, 206, 99998, 2, "bytes 99998-99999/100000"},
      {"same version", {{"Range", "bytes=50000-"}, {"If-Range", etag}}, 206, 50000, 50000, "bytes 50000-99999/100000"},
      {"changed version", {{"Range", "bytes=50000-"}, {"If-Range", "\"old\""}}, 200, 0, 100000, ""},
      {"several ranges are sent whole", {{"Range", "bytes=0-1,5-6"}}, 200, 0, 100000, ""},
      {"starts past the end", {{"Range", "bytes=100000-"}}, 416, 0, 0, "bytes */100000"},
  };
  for (const Case& c : cases) {
    auto res = Get(c.headers);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
    // A count of 0 makes the expected text empty, so the 416 row also checks that no bytes are
    // sent.
    EXPECT_EQ(res->body, bytes_.substr(c.first, c.count)) << c.name;
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.name;
  }
}

} // namespace
