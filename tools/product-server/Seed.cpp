#include "Seed.h"

#include "Names.h"
#include "storage/Database.h"
#include "storage/Migrations.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace productserver {

namespace {

// One of the maker's other games, as the demo catalogue (tools/art/make_crosspromo_art.py)
// lists it: its identity, promotional texts and creative files.
struct Game {
  std::int64_t id = 0;
  std::string name, brand, category, package;
  std::vector<std::string> messages;
  // The link is a relative path: it is stored in the database as it stands and also locates the
  // file under both the demo folder and the creatives folder.
  std::vector<std::pair<int, std::string>> files;  // kind, link
};

std::vector<Game> ReadCatalogue(const std::filesystem::path& demoDir) {
  const std::filesystem::path file = demoDir / "catalogue.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the demo catalogue " + file.string());
  std::vector<Game> games;
  // at() throws on an absent key and get() on a wrong type, so one incomplete game refuses the
  // whole catalogue; the handler adds the file's name to the message.
  try {
    const auto doc = nlohmann::json::parse(in);
    for (const auto& g : doc.at("Games")) {
      Game game;
      game.id = g.at("Id").get<std::int64_t>();
      game.name = g.at("Name").get<std::string>();
      game.brand = g.at("Brand").get<std::string>();
      game.category = g.at("Category").get<std::string>();
      game.package = g.at("Package").get<std::string>();
      game.messages = g.at("Messages").get<std::vector<std::string>>();
      for (const auto& f : g.at("Files")) game.files.emplace_back(f.at("AdType").get<int>(), f.at("FileLink").get<std::string>());
      games.push_back(std::move(game));
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("demo catalogue " + file.string() + " is not readable: " + e.what());
  }
  return games;
}

std::string StoreLink(const std::string& package) {
  return "https://play.google.com/store/apps/details?id=" + package;
}

// `host` separates the game being served from the ones it promotes. Ads are shown and the campaign
// type is 0 for both, as fixed in the SQL. The zeros of promoted games are written out too, so a
// changed default in the schema would not reach them.
void InsertProject(Database& db, std::int64_t id, const std::string& signature, const std::string& name,
                   const std::string& brand, const std::string& category, const std::string& link, bool host) {
  auto q = db.Prepare(
      "INSERT INTO projects (id, signature, name, brand, category, download_link, test_ads, show_ads, "
      "show_cross_promo, enable_log, campaign_type, campaign_override) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9, 0, ?10)");
  // This game's record turns test ads, cross-promotion and logs on; the promoted ones keep defaults.
  q.Bind(1, id).Bind(2, signature).Bind(3, name).Bind(4, brand).Bind(5, category).Bind(6, link);
  // The conversion to int64_t picks the overload: a bare bool would fit the integer and the double
  // Bind equally well.
  q.Bind(7, std::int64_t{host}).Bind(8, std::int64_t{host}).Bind(9, std::int64_t{host});
  q.Bind(10, std::int64_t{host ? 3 : 0});
  q.Run();
}

void InsertPlacements(Database& db, std::int64_t id) {
  // Menus between screens show network ads; the end of a level and the loading screen mix in
  // cross-promotion; the character selection is where the other games are advertised.
  static const std::pair<const char*, const char*> kTypes[] = {
      {"MainMenu", "Network"},     {"LevelSelection", "Network"}, {"PlayerSelection", "CrossPromo"},
      {"LoadingScreen", "Both"},   {"PauseScreen", "Network"},    {"LevelComplete", "Both"},
      {"LevelFailed", "Network"}};
  auto q = db.Prepare(
      "INSERT INTO placements (project_id, platform, position, placement, placement_type, use) "
      "VALUES (?1, ?2, ?3, ?4, ?5, 1)");
  // Writes 28 rows, seven for each of the four platforms. Positions restart at 0 for each
  // platform, because PlacementsReply selects one platform and sorts within it.
  for (auto platform : kPlatforms) {
    std::int64_t position = 0;
    for (const auto& [placement, type] : kTypes) {
      // A statement that has run must be reset before SQLite accepts new bindings; every parameter
      // is then bound again, so nothing carries over from the previous row.
      q.Reset();
      q.Bind(1, id).Bind(2, platform).Bind(3, position++).Bind(4, placement).Bind(5, type);
      q.Run();
    }
  }
}

void InsertMediation(Database& db, std::int64_t id) {
  auto b = db.Prepare(
      "INSERT INTO banners (project_id, platform, banner_size, banner_position, ad_timer, pacing) "
      "VALUES (?1, ?2, 4, 2, 90.0, ?3)");
  // The advertisement pacing rules, all on: a grace period, one interstitial per three losses
  // in a row, none on pause, Back or an alert, rewarded videos spaced and capped.
  static const char* kPacing =
      R"({"GracePeriod":true,"GraceLevel":2,"GraceSeconds":180,"LossRetryRule":true,"LossesPerInterstitial":3,)"
      R"("QuietMoments":true,"SpaceRewardedVideos":true,"RewardedCap":true,"RewardsPerHour":5})";
  for (const char* platform : {"Google", "Apple", "Amazon"}) {
    b.Reset();
    b.Bind(1, id).Bind(2, platform).Bind(3, kPacing);
    b.Run();
  }
  // Demo identifiers: opaque texts the game passes on to the local test network untouched.
  static const char* kNetworks[] = {"ISKey", "AdmobAppId", "FBAppId", "GAGameKey", "GASecretKey", "FPGameId", "FPAPIKey"};
  auto k = db.Prepare(
      "INSERT INTO ad_ids (project_id, platform, position, network, ad_key) VALUES (?1, ?2, ?3, ?4, ?5)");
  for (auto platform : kPlatforms) {
    std::int64_t position = 0;
    for (const char* network : kNetworks) {
      std::string key = "demo-" + std::string(platform) + "-" + network + "-" + std::to_string(id);
      k.Reset();
      k.Bind(1, id).Bind(2, platform).Bind(3, position++).Bind(4, network).Bind(5, key);
      k.Run();
    }
  }
}

// Writes one promoted game with everything that belongs to it. The host's row must already exist,
// since the promotion refers to it, and the game's own row goes in first for the same reason. An
// empty `creatives` still writes the creative rows but copies no files; an empty `videos` leaves
// out the video rows.
void InsertGame(Database& db, const Game& g, std::int64_t host, std::int64_t position, const std::string& signature,
                const std::filesystem::path& demoDir, const std::filesystem::path& creatives,
                const std::filesystem::path& videos) {
  InsertProject(db, g.id, signature, g.name, g.brand, g.category, StoreLink("com.tolvarinteractive." + g.package), false);
  auto p = db.Prepare("INSERT INTO promotions (host_id, position, promoted_id) VALUES (?1, ?2, ?3)");
  p.Bind(1, host).Bind(2, position).Bind(3, g.id);
  p.Run();
  auto t = db.Prepare("INSERT INTO promo_texts (project_id, position, message) VALUES (?1, ?2, ?3)");
  std::int64_t n = 0;
  for (const std::string& m : g.messages) {
    t.Reset();
    t.Bind(1, g.id).Bind(2, n++).Bind(3, m);
    t.Run();
  }
  // Links begin with the project's id, so the game caches each project's files in one folder.
  auto c = db.Prepare("INSERT INTO creatives (project_id, position, ad_type, file_link) VALUES (?1, ?2, ?3, ?4)");
  // Starts again for the creatives and then runs on through the clips: with three catalogue files
  // at 0, 1 and 2, the two clips get 3 and 4.
  n = 0;
  for (const auto& [type, link] : g.files) {
    c.Reset();
    c.Bind(1, g.id).Bind(2, n++).Bind(3, std::int64_t{type}).Bind(4, link);
    c.Run();
    if (creatives.empty()) continue;
    std::error_code ec;
    std::filesystem::create_directories((creatives / link).parent_path(), ec);
    // This call overwrites the error code of the line above, so a folder that could not be created
    // shows up as a failed copy.
    std::filesystem::copy_file(demoDir / link, creatives / link, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy " + (demoDir / link).string() + ": " + ec.message());
  }
  if (videos.empty()) return;
  const std::string dir = std::to_string(g.id);
  const std::pair<int, const char*> clips[] = {{VIDEO, "video.mp4"}, {INTERSTITIALVIDEO, "interstitial_video.mp4"}};
  for (const auto& [type, file] : clips) {
    const std::filesystem::path from = videos / dir / file;
    // Once a video folder is given, both clips are required for every game; a missing one stops
    // the seed before its row is written.
    if (!std::filesystem::is_regular_file(from)) throw std::runtime_error("no demo clip " + from.string());
    // Joined with "/" by hand, not as a path, so the stored link is the same on each system:
    // "12/video.mp4" for project 12.
    const std::string link = dir + "/" + file;
    c.Reset();
    c.Bind(1, g.id).Bind(2, n++).Bind(3, std::int64_t{type}).Bind(4, link);
    c.Run();
    if (!creatives.empty()) {
      std::error_code ec;
      std::filesystem::create_directories((creatives / link).parent_path(), ec);
      std::filesystem::copy_file(from, creatives / link, std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) throw std::runtime_error("cannot write " + (creatives / link).string() + ": " + ec.message());
    }
  }
}

nlohmann::json ReadSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read settings " + file.string());
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("settings " + file.string() + " is not JSON: " + e.what());
  }
}

} // namespace

void Seed(const SeedOptions& options) {
  const auto settings = ReadSettings(options.settingsFile);
  const std::string signature = settings.value("UserSignature", std::string());
  if (signature.empty()) throw std::runtime_error("settings " + options.settingsFile.string() + " hold no signature");
  const std::int64_t id = options.projectId.value_or(settings.value("ProjectID", std::int64_t{-1}));
  if (id < 0) throw std::runtime_error("no project id: give --project-id or a ProjectID in the settings");
  const auto info = settings.value("ProjectData_Google", nlohmann::json::object());
  const std::string name = info.value("ProjectName", std::string("Trampoline Trooper"));
  const std::string bundle = info.value("BundleIdentifier", std::string("com.strevon.trampolinetrooper"));

  auto fill = [&](Database& db) {
    InsertProject(db, id, signature, name, info.value("Brand", std::string("Strevon")),
                  info.value("Category", std::string("Arcade")), StoreLink(bundle), true);
    InsertPlacements(db, id);
    InsertMediation(db, id);
    std::int64_t position = 0;
    for (const Game& g : ReadCatalogue(options.demoDir))
      InsertGame(db, g, id, position++, signature, options.demoDir, options.creativesDir, options.videosDir);
    // A new seed is a new revision of every project, so no instance keeps a reply of the old one.
    db.Prepare("UPDATE projects SET revision = ?1")
        .Bind(1, static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count()))
        .Run();
  };
  if (IsPostgresAddress(options.dbPath)) {
    // One transaction empties the tables and fills them again: a seed cut short changes nothing.
    auto db = OpenPostgres(options.dbPath);
    Migrate(*db);
    db->Exec("BEGIN");
    try {
      db->Exec("DELETE FROM creatives; DELETE FROM promo_texts; DELETE FROM promotions; DELETE FROM ad_ids; "
               "DELETE FROM banners; DELETE FROM placements; DELETE FROM projects");
      fill(*db);
      db->Exec("COMMIT");
    } catch (...) {
      db->Exec("ROLLBACK");
      throw;
    }
    return;
  }
  // The new database is built beside the old one and renamed over it only when complete, so a
  // seed cut short leaves the old database whole (and at most a stray file beside it).
  const std::string building = options.dbPath + ".seeding";
  std::error_code ec;
  std::filesystem::remove(building, ec);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(building + suffix, ec);
  try {
    auto db = OpenSqlite(building, Database::Mode::Create);
    db->Exec("PRAGMA foreign_keys = ON");
    Migrate(*db);
    db->Exec("BEGIN");
    fill(*db);
    db->Exec("COMMIT");
  } catch (...) {
    std::filesystem::remove(building, ec);
    throw;
  }
  // The log files beside the old database are its own: a server still on it keeps them open,
  // and the new database must not take them for its own.
  std::filesystem::remove(options.dbPath + "-wal", ec);
  std::filesystem::remove(options.dbPath + "-shm", ec);
  std::filesystem::rename(building, options.dbPath, ec);
  if (ec) {
    std::filesystem::remove(building, ec);
    throw std::runtime_error("cannot put the new database in place at " + options.dbPath + ": " + ec.message());
  }
}

} // namespace productserver
