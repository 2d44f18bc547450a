// The product server's tables. One row per project; the rest hang off the project id.
// Platform-specific rows name the platform by its member name, as the client sends it.
#pragma once

namespace productserver {

inline constexpr const char* kSchema = R"sql(
PRAGMA foreign_keys = ON;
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
  ad_timer REAL NOT NULL,
  pacing TEXT NOT NULL DEFAULT ''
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
)sql";

} // namespace productserver
