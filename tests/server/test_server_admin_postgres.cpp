#include "server/AdminSignIn.h"
#include "server/BothBackends.h"

#include "admin/Admin.h"
#include "admin/Password.h"

// A named namespace: the test files are compiled in batches, where file-local names could meet.
namespace admin_on_postgres_test {

using namespace server_test;

constexpr const char* kMakerPassword = "a long and private pass phrase";

// Two instances with the dashboard on one PostgreSQL database, as behind the load balancer: a
// session made on one is honoured by the other, an edit made there is what the first one's game
// reply carries, and wrong sign-ins sent side by side to both are bounded as one.
TEST(AdminOnPostgres, InstancesShareSessionsEditsAndSignInFailures) {
  PostgresServer postgres;
  ASSERT_NE(postgres.port(), 0) << "PostgreSQL did not start";
  SeededFolder folder;
  const Exit seeded = SeedPostgres(postgres, folder);
  ASSERT_EQ(seeded.code, 0) << seeded.output;
  folder.dir().Write("credentials", std::string("maker:") + productserver::HashPassword(kMakerPassword) + "\n");
  const std::vector<std::string> args = {"--db",           postgres.address(), "--creatives", folder.creatives(),
                                         "--admin-credentials", folder.dir().file("credentials"), "--cache-ttl-ms", "0"};
  ServerProcess first(args, folder.dir().file("first.log")), second(args, folder.dir().file("second.log"));
  ASSERT_NE(first.port(), 0);
  ASSERT_NE(second.port(), 0);
  auto a = first.Client(), b = second.Client();

  auto page = a->Get("/admin/");
  ASSERT_TRUE(page);
  const std::string loginCsrf = CookieValue(page->get_header_value("Set-Cookie"));
  auto signedIn = a->Post("/admin/login", httplib::Headers{{"Cookie", "admin_login=" + loginCsrf}},
                          httplib::Params{{"csrf", loginCsrf}, {"user", "maker"}, {"password", kMakerPassword}});
  ASSERT_TRUE(signedIn);
  ASSERT_EQ(signedIn->status, 303);
  const httplib::Headers session{{"Cookie", "admin_session=" + CookieValue(signedIn->get_header_value("Set-Cookie"))}};
  auto data = b->Get("/admin/data.json", session);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->status, 200) << "the other instance does not know the session";
  const std::string csrf = nlohmann::json::parse(data->body)["Csrf"].get<std::string>();
  auto edit = b->Post("/admin/placement", session,
                      httplib::Params{{"csrf", csrf}, {"platform", "Google"}, {"placement", "LevelComplete"},
                                      {"type", "CrossPromo"}, {"use", "1"}});
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->status, 303);
  const auto placements =
      nlohmann::json::parse(Post(*a, "/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php")));
  bool changed = false;
  for (const auto& p : placements["Data"]) changed |= p["Placement"] == "LevelComplete" && p["PlacementType"] == "CrossPromo";
  EXPECT_TRUE(changed) << placements.dump();

  ExpectGuessesSideBySideBounded(16, [&](int i) { return (i % 2 ? second : first).Client(); }, loginCsrf);
}

} // namespace admin_on_postgres_test
