// The product server's tables, made and changed by numbered migrations. Each migration is
// written once per dialect and runs in its own transaction; the database records the versions
// it has. One row per project; the rest hang off the project id. Platform-specific rows name the
// platform by its member name, as the client sends it.
#pragma once

#include <vector>

namespace productserver {

class Database;

// The version this server needs.
int CurrentSchemaVersion();
// The version the database is at (0 for an empty one).
int SchemaVersion(Database& db);
// Brings the database to the current version; returns the versions it applied.
std::vector<int> Migrate(Database& db);

} // namespace productserver
