#include "server/ServerFixture.h"

#include "storage/Database.h"
#include "storage/ReplyCache.h"

namespace {

using namespace server_test;
using productserver::Database;

// Against a seeded database and a clock of the test's: an edit shows only once the time to
// live has passed and the revision was raised; an unchanged revision keeps the kept reply.
TEST(ReplyCache, AnEditShowsOnceItsRevisionIsSeenAfterTheTimeToLive) {
  SeededFolder folder;
  ASSERT_EQ(folder.seed().code, 0) << folder.seed().output;
  auto db = productserver::OpenDatabase(folder.db(), Database::Mode::ReadWrite);
  auto now = std::chrono::steady_clock::time_point{};
  productserver::ReplyCache cache(std::chrono::seconds(2), [&] { return now; });
  int made = 0;
  auto read = [&] {
    return cache.Get(
        *db, kProject, "record",
        [&] {
          ++made;
          auto q = db->Prepare("SELECT show_ads FROM projects WHERE id = ?1");
          q.Bind(1, std::int64_t{kProject});
          return q.Step() ? "{" + q.Text(0) + "}" : std::string("Invalid project");
        },
        [](const std::string& r) { return r.front() == '{'; });
  };
  auto edit = [&](int showAds, bool raiseRevision) {
    db->Prepare(raiseRevision ? "UPDATE projects SET show_ads = ?1, revision = revision + 1 WHERE id = ?2"
                              : "UPDATE projects SET show_ads = ?1 WHERE id = ?2")
        .Bind(1, std::int64_t{showAds})
        .Bind(2, std::int64_t{kProject})
        .Run();
  };
  EXPECT_EQ(read(), "{1}");
  edit(0, true);
  now += std::chrono::milliseconds(1999);
  EXPECT_EQ(read(), "{1}") << "within the time to live the kept reply is served";
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(read(), "{0}") << "past it, the raised revision brings the edit";
  edit(1, false);
  now += std::chrono::seconds(5);
  EXPECT_EQ(read(), "{0}") << "an unchanged revision keeps the reply";
  EXPECT_EQ(made, 2);

  // Error replies and unknown projects are never kept.
  int errors = 0;
  for (int i = 0; i < 2; ++i)
    cache.Get(*db, 999, "unknown", [&] { return ++errors, std::string("Invalid project"); },
              [](const std::string& r) { return r.front() == '{'; });
  EXPECT_EQ(errors, 2);
}

} // namespace
