// A page of another origin (the game's browser build) may read every reply.
#include "server/ServerFixture.h"

namespace {

using namespace server_test;
using ServerCrossOrigin = SeededServerSuite;

TEST_F(ServerCrossOrigin, EveryKindOfReplyMayBeReadFromAnyOrigin) {
  const httplib::Headers fromPage{{"Origin", "http://127.0.0.1:9"}};
  struct Case {
    const char* what;
    // A Result cannot be copied, as it holds its response in a unique_ptr; the cases are built in
    // place and walked by reference.
    httplib::Result res;
  };
  const FieldList links{{"ProjectId1", "201"}, {"Signature", kTestSignature}, {"Platform", "Google"}, {"Count", "1"}};
  // The file name is taken from the server's own link reply, so the request below asks for a
  // creative that the database lists.
  const std::string creative =
      nlohmann::json::parse(PostTo("/tolvarads/scripts/fetchcpadurl.php", links)).at("Data").at(0).at("FileLink");
  httplib::Params form;
  for (const auto& [name, value] : ValidFields("/lud/fetchproject.php")) form.emplace(name, value);
  // The requests are sent while this array is filled. The status checks at the end use the row
  // numbers 0, 2 and 3, so a new row belongs after these.
  Case cases[] = {
      {"a form reply", client_->Post("/lud/fetchproject.php", fromPage, form)},
      {"a plain reply", client_->Get("/region", fromPage)},
      {"a creative", client_->Get(("/tolvarads/ads/" + creative).c_str(), fromPage)},
      {"not found", client_->Get("/lud/nothing.php", fromPage)},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(c.res) << c.what;
    EXPECT_EQ(c.res->get_header_value("Access-Control-Allow-Origin"), "*") << c.what;
    // A page that isolates itself with Cross-Origin-Embedder-Policy may need this header to load a
    // resource from another origin.
    EXPECT_EQ(c.res->get_header_value("Cross-Origin-Resource-Policy"), "cross-origin") << c.what;
  }
  EXPECT_EQ(cases[0].res->status, 200);
  EXPECT_EQ(cases[2].res->status, 200);
  EXPECT_EQ(cases[3].res->status, 404);
}

TEST_F(ServerCrossOrigin, APreflightIsAnsweredWithoutABody) {
  auto res = client_->Options("/lud/fetchproject.php", {{"Origin", "http://127.0.0.1:9"},
                                                        {"Access-Control-Request-Method", "POST"},
                                                        {"Access-Control-Request-Headers", "content-type"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  // The search is case-sensitive: the request asks for "content-type", but the reply has to spell
  // it "Content-Type".
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
  EXPECT_TRUE(res->body.empty());
}

}  // namespace
