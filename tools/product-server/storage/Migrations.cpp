#include "Migrations.h"

#include "Database.h"

#include <stdexcept>
#include <string>

namespace productserver {

namespace {

struct Migration {
  int version;
  const char* sqlite;
  const char* postgres;
};

// The first version is the schema the server began with. PostgreSQL tables whose rows are read
// back in insertion order carry a "rowid" of their own, as SQLite's tables have one built in.
const Migration kMigrations[] = {
    {1,
     R"sql(
CREATE TABLE IF NOT EXISTS projects (
  id INTEGER PRIMARY KEY,
  signature TEXT NOT NULL,
  name TEXT NOT NULL,
  brand TEXT NOT NULL,
  category TEXT NOT NULL,
  download_link TEXT NOT NULL DEFAULT '',
  test_ads INTEGER NOT NULL DEFAULT 0,
  show_ads INTEGER NOT NULL DEFAULT 1,
  show_cross_promo INTEGER NOT NULL DEFAULT 0,
  enable_log INTEGER NOT NULL DEFAULT 0,
  campaign_type INTEGER NOT NULL DEFAULT 0,
  campaign_override INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS placements (
  project_id INTEGER NOT NULL REFERENCES projects(id),
  platform TEXT NOT NULL,
  position INTEGER NOT NULL,
  placement TEXT NOT NULL,
  placement_type TEXT NOT NULL,
  use INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS banners (
  project_id INTEGER NOT NULL REFERENCES projects(id),
  platform TEXT NOT NULL,
  banner_size INTEGER NOT NULL,
  banner_position INTEGER NOT NULL,
  ad_timer REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_ids (
  project_id INTEGER NOT NULL REFERENCES projects(id),
  platform TEXT NOT NULL,
  position INTEGER NOT NULL,
  network TEXT NOT NULL,
  ad_key TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS promotions (
  host_id INTEGER NOT NULL REFERENCES projects(id),
  position INTEGER NOT NULL,
  promoted_id INTEGER NOT NULL REFERENCES projects(id)
);
CREATE TABLE IF NOT EXISTS promo_texts (
  project_id INTEGER NOT NULL REFERENCES projects(id),
  position INTEGER NOT NULL,
  message TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS creatives (
  project_id INTEGER NOT NULL REFERENCES projects(id),
  position INTEGER NOT NULL,
  ad_type INTEGER NOT NULL,
  file_link TEXT NOT NULL
);
)sql",
     R"sql(
CREATE TABLE IF NOT EXISTS projects (
  id BIGINT PRIMARY KEY,
  signature TEXT NOT NULL,
  name TEXT NOT NULL,
  brand TEXT NOT NULL,
  category TEXT NOT NULL,
  download_link TEXT NOT NULL DEFAULT '',
  test_ads INTEGER NOT NULL DEFAULT 0,
  show_ads INTEGER NOT NULL DEFAULT 1,
  show_cross_promo INTEGER NOT NULL DEFAULT 0,
  enable_log INTEGER NOT NULL DEFAULT 0,
  campaign_type INTEGER NOT NULL DEFAULT 0,
  campaign_override INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS placements (
  rowid BIGSERIAL,
  project_id BIGINT NOT NULL REFERENCES projects(id),
  platform TEXT NOT NULL,
  position INTEGER NOT NULL,
  placement TEXT NOT NULL,
  placement_type TEXT NOT NULL,
  use INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS banners (
  rowid BIGSERIAL,
  project_id BIGINT NOT NULL REFERENCES projects(id),
  platform TEXT NOT NULL,
  banner_size INTEGER NOT NULL,
  banner_position INTEGER NOT NULL,
  ad_timer DOUBLE PRECISION NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_ids (
  rowid BIGSERIAL,
  project_id BIGINT NOT NULL REFERENCES projects(id),
  platform TEXT NOT NULL,
  position INTEGER NOT NULL,
  network TEXT NOT NULL,
  ad_key TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS promotions (
  host_id BIGINT NOT NULL REFERENCES projects(id),
  position INTEGER NOT NULL,
  promoted_id BIGINT NOT NULL REFERENCES projects(id)
);
CREATE TABLE IF NOT EXISTS promo_texts (
  project_id BIGINT NOT NULL REFERENCES projects(id),
  position INTEGER NOT NULL,
  message TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS creatives (
  project_id BIGINT NOT NULL REFERENCES projects(id),
  position INTEGER NOT NULL,
  ad_type INTEGER NOT NULL,
  file_link TEXT NOT NULL
);
)sql"},
    // A project's revision grows with every edit, so caches in many instances see it; the
    // analytics batches are kept by id, so a batch sent twice is stored once.
    {2,
     R"sql(
ALTER TABLE projects ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
CREATE TABLE analytics_batches (
  project_id INTEGER NOT NULL,
  batch_id TEXT NOT NULL,
  received_at INTEGER NOT NULL,
  events INTEGER NOT NULL,
  PRIMARY KEY (project_id, batch_id)
);
CREATE TABLE analytics_events (
  project_id INTEGER NOT NULL,
  batch_id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  day TEXT NOT NULL,
  kind TEXT NOT NULL,
  level INTEGER NOT NULL DEFAULT 0,
  outcome TEXT NOT NULL DEFAULT '',
  ad_kind TEXT NOT NULL DEFAULT '',
  placement TEXT NOT NULL DEFAULT '',
  line TEXT NOT NULL,
  PRIMARY KEY (project_id, batch_id, seq)
);
)sql",
     R"sql(
ALTER TABLE projects ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
CREATE TABLE analytics_batches (
  project_id BIGINT NOT NULL,
  batch_id TEXT NOT NULL,
  received_at BIGINT NOT NULL,
  events INTEGER NOT NULL,
  PRIMARY KEY (project_id, batch_id)
);
CREATE TABLE analytics_events (
  project_id BIGINT NOT NULL,
  batch_id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  day TEXT NOT NULL,
  kind TEXT NOT NULL,
  level INTEGER NOT NULL DEFAULT 0,
  outcome TEXT NOT NULL DEFAULT '',
  ad_kind TEXT NOT NULL DEFAULT '',
  placement TEXT NOT NULL DEFAULT '',
  line TEXT NOT NULL,
  PRIMARY KEY (project_id, batch_id, seq)
);
)sql"},
    // The dashboard's sessions (by the digest of their token) and its failed sign-ins, in the
    // database so that every instance behind the load balancer shares them.
    {3,
     R"sql(
CREATE TABLE admin_sessions (
  token_hash TEXT PRIMARY KEY,
  csrf TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE admin_login_failures (
  at INTEGER NOT NULL
);
)sql",
     R"sql(
CREATE TABLE admin_sessions (
  token_hash TEXT PRIMARY KEY,
  csrf TEXT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE TABLE admin_login_failures (
  at BIGINT NOT NULL
);
)sql"},
    // The advertisement pacing rules of each platform's banner row, as a JSON text ('' for none).
    {4,
     R"sql(
ALTER TABLE banners ADD COLUMN pacing TEXT NOT NULL DEFAULT '';
)sql",
     R"sql(
ALTER TABLE banners ADD COLUMN pacing TEXT NOT NULL DEFAULT '';
)sql"},
    // A sign-in claims its row before the password is checked, so that sign-ins sent side by side
    // cannot all pass the count of recent failures; the claim names the row it later removes.
    {5,
     R"sql(
ALTER TABLE admin_login_failures ADD COLUMN attempt TEXT NOT NULL DEFAULT '';
)sql",
     R"sql(
ALTER TABLE admin_login_failures ADD COLUMN attempt TEXT NOT NULL DEFAULT '';
)sql"},
};

void EnsureVersionTable(Database& db) {
  db.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
}

} // namespace

int CurrentSchemaVersion() { return kMigrations[std::size(kMigrations) - 1].version; }

int SchemaVersion(Database& db) {
  try {
    auto q = db.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
  } catch (const std::runtime_error&) {
    return 0; // no table of versions yet
  }
}

std::vector<int> Migrate(Database& db) {
  // Readers never wait for a writer in SQLite's write-ahead log (and a stream of analytics
  // batches cannot starve them); the mode stays with the file.
  if (db.dialect() == Database::Dialect::Sqlite) db.Exec("PRAGMA journal_mode=WAL");
  EnsureVersionTable(db);
  std::vector<int> applied;
  for (const Migration& m : kMigrations) {
    if (m.version <= SchemaVersion(db)) continue;
    db.Exec("BEGIN");
    try {
      db.Exec(db.dialect() == Database::Dialect::Sqlite ? m.sqlite : m.postgres);
      db.Prepare("INSERT INTO schema_migrations (version) VALUES (?1)").Bind(1, std::int64_t{m.version}).Run();
      db.Exec("COMMIT");
    } catch (...) {
      db.Exec("ROLLBACK");
      throw;
    }
    applied.push_back(m.version);
  }
  return applied;
}

} // namespace productserver
