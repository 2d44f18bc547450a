#include "server/ServerFixture.h"

#include "RequestLog.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace server_test;

// A server started with a canned-reply script written to the seeded folder.
struct ScriptedServer {
  explicit ScriptedServer(const nlohmann::json& script) {
    auto args = folder.ServeArgs();
    args.push_back("--script");
    args.push_back(folder.dir().Write("script.json", script.dump()));
    server = std::make_unique<ServerProcess>(args, folder.dir().file("server.log"));
  }
  SeededFolder folder;
  std::unique_ptr<ServerProcess> server;
};

// The bodies go out byte for byte, whatever they hold; the paths without a script entry keep
// answering from the database.
TEST(ServerCannedReplies, BodiesStatusesAndTypesAreSentAsWritten) {
  const std::string twoLinesNoCurrentPlatform =
      "{\"Data\":[{\"Platform\":\"Apple\",\"BannerSize\":1,\"BannerPosition\":1,\"AdTimer\":5.0}]}\n{\"Data\":[]}\n";
  ScriptedServer s({{"/lud/fetchproject.php", {{"body", "Sorry, project Failed"}}},
                    {"/vt/fetchServerAdIds.php", {{"body", twoLinesNoCurrentPlatform}}},
                    {"/lud/fetchadplacements.php", {{"body", "<html>busy</html>"}, {"status", 503},
                                                    {"content_type", "text/html"}}}});
  ASSERT_NE(s.server->port(), 0);
  auto c = s.server->Client();
  EXPECT_EQ(Post(*c, "/lud/fetchproject.php", ValidFields("/lud/fetchproject.php")), "Sorry, project Failed");
  EXPECT_EQ(Post(*c, "/vt/fetchServerAdIds.php", ValidFields("/vt/fetchServerAdIds.php")), twoLinesNoCurrentPlatform);
  auto busy = c->Post("/lud/fetchadplacements.php", httplib::Params{});
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->status, 503);
  EXPECT_EQ(busy->get_header_value("Content-Type"), "text/html");
  EXPECT_EQ(busy->body, "<html>busy</html>");
  // Any method: the canned reply stands for the path.
  auto get = c->Get("/lud/fetchproject.php");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->body, "Sorry, project Failed");
  const std::string projects =
      Post(*c, "/tolvarads/scripts/fetchcpproject.php", ValidFields("/tolvarads/scripts/fetchcpproject.php"));
  EXPECT_TRUE(nlohmann::json::accept(projects.substr(0, projects.find('\n')))) << projects;
}

TEST(ServerCannedReplies, RedirectHangAndOversizedBody) {
  ScriptedServer s({{"/lud/fetchproject.php", {{"redirect", "ftp://127.0.0.1/record"}}},
                    {"/slow", {{"hang", true}}},
                    {"/tolvarads/ads/201/icon.png", {{"repeat", "0123456789"}, {"bytes", 3 * 1024 * 1024 + 7}}}});
  ASSERT_NE(s.server->port(), 0);
  auto c = s.server->Client();
  auto redirect = c->Post("/lud/fetchproject.php", httplib::Params{});
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->status, 302);
  EXPECT_EQ(redirect->get_header_value("Location"), "ftp://127.0.0.1/record");

  auto big = c->Get("/tolvarads/ads/201/icon.png");
  ASSERT_TRUE(big);
  ASSERT_EQ(big->body.size(), 3u * 1024 * 1024 + 7);
  size_t wrong = 0;
  for (size_t i = 0; i < big->body.size(); ++i) wrong += big->body[i] != static_cast<char>('0' + i % 10);
  EXPECT_EQ(wrong, 0u);

  // The hanging path accepts the connection and never answers; the rest of the server goes on,
  // and stopping the server releases the held request.
  auto slowClient = s.server->Client();
  slowClient->set_read_timeout(0, 300 * 1000);
  auto slow = slowClient->Get("/slow");
  EXPECT_FALSE(slow);
  EXPECT_EQ(slow.error(), httplib::Error::Read);
  auto probe = c->Get("/probe");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->body, "ok");
  EXPECT_EQ(s.server->Stop(), 0);
}

TEST(ServerCannedReplies, ABadScriptStopsTheServerWithAMessage) {
  SeededFolder folder;
  const std::pair<std::string, std::string> scripts[] = {
      {"not json", "is not JSON"},
      {R"({"lud/fetchproject.php": {"body": "x"}})", "a path starts with '/'"},
      {R"({"/a": {"status": 42}})", "status must be"},
      {R"({"/a": {"bytes": 10}})", "needs a non-empty repeat"},
      {R"({"/a": {"body": 5}})", "/a"},
  };
  for (const auto& [text, message] : scripts) {
    auto args = folder.ServeArgs();
    args.insert(args.end(), {"--port", "0", "--script", folder.dir().Write("bad.json", text)});
    const Exit e = RunToEnd(args, folder.dir().file("bad.log"));
    EXPECT_EQ(e.code, 1) << text;
    EXPECT_NE(e.output.find(message), std::string::npos) << e.output;
    EXPECT_EQ(e.output.find("listening"), std::string::npos) << e.output;
  }
}

// Tests change a path's reply while the server runs: a rewritten script is read at the next
// request; a broken rewrite is reported and the replies in force stay.
TEST(ServerCannedReplies, AChangedScriptIsReadAgainAndABrokenOneIsKeptOut) {
  ScriptedServer s(nlohmann::json{{"/probe", {{"body", "first"}}}});
  ASSERT_NE(s.server->port(), 0);
  auto c = s.server->Client();
  EXPECT_EQ(c->Get("/probe")->body, "first");

  auto rewrite = [&](const std::string& text) {
    const std::string tmp = s.folder.dir().Write("script.json.new", text);
    std::filesystem::rename(tmp, s.folder.dir().file("script.json"));
  };
  rewrite(R"({"/probe": {"body": "second", "status": 503}})");
  auto second = c->Get("/probe");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 503);
  EXPECT_EQ(second->body, "second");

  rewrite("{ not json");
  EXPECT_EQ(c->Get("/probe")->body, "second");
  rewrite("{}");  // no entry: the path answers as the server does on its own
  EXPECT_EQ(c->Get("/probe")->body, "ok");
  EXPECT_EQ(s.server->Stop(), 0);
  std::ifstream log(s.folder.dir().file("server.log"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("keeping the previous script"), std::string::npos) << text;
}

// The request journal: every request, its fields in the order sent, written before the reply,
// and the signature only as its digest.
TEST(ServerCannedReplies, TheRequestJournalKeepsFieldOrderAndHidesTheSignature) {
  SeededFolder folder;
  auto args = folder.ServeArgs();
  args.insert(args.end(), {"--request-log", folder.dir().file("requests.jsonl")});
  ServerProcess server(args, folder.dir().file("server.log"));
  ASSERT_NE(server.port(), 0);
  auto c = server.Client();
  // Written out by hand: the client library's own form fields come out sorted.
  c->Post("/vt/fetchServerAdIds.php",
          std::string("Signature=") + kTestSignature + "&ProjectId=" + std::to_string(kProject) + "&Platform=Google",
          "application/x-www-form-urlencoded");
  c->Get("/probe?x=1");

  std::ifstream in(folder.dir().file("requests.jsonl"));
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["method"], "POST");
  EXPECT_EQ(lines[0]["path"], "/vt/fetchServerAdIds.php");
  using nlohmann::json;
  const json expected = json::array({json::array({"Signature", productserver::Sha256Hex(kTestSignature)}),
                                     json::array({"ProjectId", std::to_string(kProject)}),
                                     json::array({"Platform", "Google"})});
  EXPECT_EQ(lines[0]["fields"], expected);
  EXPECT_EQ(lines[1]["path"], "/probe");
  EXPECT_TRUE(lines[1]["fields"].empty());
  std::ifstream raw(folder.dir().file("requests.jsonl"));
  const std::string all((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find(kTestSignature), std::string::npos);
}

} // namespace
