#include "server/ServerFixture.h"

#include <filesystem>
#include <fstream>

#include "render/ImageCodec.h"

namespace {

using namespace server_test;
using Json = nlohmann::json;

std::string GameSettingsFile() {
  // Appended, not joined with +: gcc's -O1 misreads the joined form as an overflow.
  std::string path = TROOPER_SOURCE_DIR;
  path.append("/assets/Resources/TolvarInteractive/Ludora/LUDSettings.json");
  return path;
}

// Binary mode keeps the bytes exact where text mode would translate line endings. A missing file
// reads as empty without an error, so two missing files compare equal; callers must rule that out.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG width and height from the IHDR chunk, or {0, 0}.
std::pair<int, int> PngSize(const std::string& bytes) {
  // 24 bytes are the 8-byte PNG signature, the chunk's length and type (4 each), then width at
  // offset 16 and height at 20. The size check comes first so that be32 never reads past the end.
  if (bytes.size() < 24 || bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return {0, 0};
  // The casts matter because plain char may be signed: a byte of 0x80 or more would sign-extend
  // and overwrite the higher bits. Bytes 00 00 01 00 give 1 << 8 = 256.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be32(16), be32(20)};
}

// Seeding from the game's own settings gives a server that answers the game's own identity;
// the signature shows in no output of either command.
TEST(ServerSeed, TheGamesOwnSettingsMakeAUsableDatabase) {
  testing_support::TempDir dir;
  const std::string settingsText = ReadAll(GameSettingsFile());
  const Json settings = Json::parse(settingsText);
  const auto signature = settings.at("UserSignature").get<std::string>();
  const int project = settings.at("ProjectID");
  const Exit seed = RunToEnd({"seed", "--db", dir.file("db"), "--creatives", dir.file("ads")}, dir.file("seed.log"));
  ASSERT_EQ(seed.code, 0) << seed.output;
  EXPECT_EQ(seed.output.find(signature), std::string::npos) << "the seed printed the signature";

  {
    ServerProcess server({"--db", dir.file("db"), "--creatives", dir.file("ads")}, dir.file("server.log"));
    ASSERT_NE(server.port(), 0);
    auto c = server.Client();
    const FieldList fields{{"ProjectId", std::to_string(project)}, {"Signature", signature}, {"Version", "0.1.0"},
                           {"Platform", "Google"}};
    const std::string reply = Post(*c, "/lud/fetchproject.php", fields);
    EXPECT_FALSE(GameSeesError("/lud/fetchproject.php", reply)) << "the project record was refused";
    EXPECT_NO_THROW((void)Json::parse(reply).at("ShowAds"));
    EXPECT_EQ(server.Stop(), 0);
  }
  EXPECT_EQ(ReadAll(dir.file("server.log")).find(signature), std::string::npos) << "the server logged the signature";
  EXPECT_NE(ReadAll(dir.file("server.log")).find("POST /lud/fetchproject.php 200"), std::string::npos);
}

// Every promoted game has a square icon and two or three different still adverts, and each
// still decodes at the size of a full-screen advertisement.
TEST(ServerSeed, CreativesArePicturesOfTheirKind) {
  SeededFolder folder;
  ASSERT_EQ(folder.seed().code, 0) << folder.seed().output;
  for (const char* id : {"201", "202", "203", "204"}) {
    const std::string base = folder.creatives() + "/" + id;
    // A missing or damaged icon comes back as {0, 0} and fails here.
    EXPECT_EQ(PngSize(ReadAll(base + "/icon.png")), std::make_pair(256, 256)) << id;
    int stills = 0;
    // Counts numbered stills from 1 and stops at the first gap: with _1 and _2 present and no _3,
    // stills ends at 2. A fourth consecutive picture would make it 4 and fail the upper bound.
    for (; std::filesystem::exists(base + "/interstitial_" + std::to_string(stills + 1) + ".jpg"); ++stills) {
      const std::string bytes = ReadAll(base + "/interstitial_" + std::to_string(stills + 1) + ".jpg");
      auto picture = render::DecodeImage(bytes, id);
      ASSERT_TRUE(picture) << id;
      EXPECT_EQ(std::make_pair(picture->width, picture->height), std::make_pair(1280, 720)) << id;
    }
    EXPECT_GE(stills, 2) << id;
    EXPECT_LE(stills, 3) << id;
    EXPECT_NE(ReadAll(base + "/interstitial_1.jpg"), ReadAll(base + "/interstitial_2.jpg")) << id;
  }
}

// A second seed replaces the data instead of adding to it.
TEST(ServerSeed, SeedingAgainStartsFromAnEmptyDatabase) {
  SeededFolder folder;
  ASSERT_EQ(folder.seed().code, 0);
  // Writes to the same database file as the first seed, with the settings file already in the
  // folder.
  const Exit again = RunToEnd({"seed", "--db", folder.db(), "--settings", folder.dir().file("LUDSettings.json")},
                              folder.dir().file("again.log"));
  ASSERT_EQ(again.code, 0) << again.output;
  ServerProcess server(folder.ServeArgs(), folder.dir().file("server.log"));
  ASSERT_NE(server.port(), 0);
  auto c = server.Client();
  const Json placements = Json::parse(Post(*c, "/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php")));
  // The same count as after a single seed; rows left over from the first run would push it above
  // 7.
  EXPECT_EQ(placements.at("Data").size(), 7u);
}

TEST(ServerSeed, MistakesOnTheCommandLineAreReported) {
  testing_support::TempDir dir;
  dir.Write("nosig.json", R"({"ProjectID": 5})");
  const struct {
    std::vector<std::string> args;
    // In these rows 2 goes with arguments that are wrong in themselves, such as port 70000, above
    // the 65535 limit, and 1 with well-formed arguments whose file cannot be used.
    int code;
    std::string message;
  } cases[] = {
      {{"seed"}, 2, "seed needs --db"},
      {{"seed", "--db", dir.file("db"), "--settings", dir.file("missing.json")}, 1, "cannot read settings"},
      {{"seed", "--db", dir.file("db"), "--settings", dir.file("nosig.json")}, 1, "hold no signature"},
      {{"seed", "--db", dir.file("db"), "--project-id", "x"}, 2, "bad value for --project-id"},
      {{"--db", dir.file("no-such.db")}, 1, "cannot open database"},
      {{"--port", "70000"}, 2, "bad value for --port"},
      {{"--frobnicate"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    const Exit e = RunToEnd(c.args, dir.file("out.log"));
    EXPECT_EQ(e.code, c.code) << c.args.back();
    EXPECT_NE(e.output.find(c.message), std::string::npos) << e.output;
  }
}

} // namespace

namespace {

// With the generated demo clips, every promoted game also offers a small and a full-screen
// video, copied beside its pictures; a clips folder without them is refused.
TEST(ServerSeedVideos, TheDemoClipsJoinTheCatalogue) {
  testing_support::TempDir dir;
  const std::string videos = std::string(TROOPER_GEN_ASSETS_DIR) + "/Videos";
  const Exit seed = RunToEnd({"seed", "--db", dir.file("db"), "--creatives", dir.file("ads"), "--videos", videos},
                             dir.file("seed.log"));
  ASSERT_EQ(seed.code, 0) << seed.output;
  for (const char* id : {"201", "202", "203", "204"})
    for (const char* clip : {"video.mp4", "interstitial_video.mp4"}) {
      const std::string copy = ReadAll(dir.file("ads") + "/" + id + "/" + clip);
      // Needed before the comparison: if the copy and its source were both missing, both would
      // read as empty and count as equal.
      EXPECT_FALSE(copy.empty()) << id << "/" << clip;
      EXPECT_EQ(copy, ReadAll(videos + "/" + id + "/" + clip)) << id << "/" << clip;
    }
  // A separate database, so this failing run does not touch the one seeded above.
  const Exit missing = RunToEnd({"seed", "--db", dir.file("db2"), "--videos", dir.file("nowhere")}, dir.file("missing.log"));
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.output.find("no demo clip"), std::string::npos) << missing.output;
}

}  // namespace

namespace {

// A seed that fails part-way (here at the demo catalogue, after the project's own rows) leaves
// the database that was there whole and serving, with nothing half-built beside it.
TEST(ServerSeed, AFailedSeedLeavesTheOldDatabaseInPlace) {
  server_test::SeededFolder folder;
  ASSERT_EQ(folder.seed().code, 0) << folder.seed().output;
  const std::string demo = folder.dir().Write("broken-demo/catalogue.json", R"({"Games": [{"Id": "not a number"}]})");
  const std::string settings = folder.dir().Write(
      "other.json", nlohmann::json{{"UserSignature", "another-signature"}, {"ProjectID", 7}}.dump());
  const auto failed = server_test::RunToEnd(
      {"seed", "--db", folder.db(), "--settings", settings, "--demo", folder.dir().file("broken-demo")},
      folder.dir().file("failed.log"));
  EXPECT_NE(failed.code, 0) << failed.output;
  EXPECT_FALSE(std::filesystem::exists(folder.db() + ".seeding"));
  server_test::ServerProcess server(folder.ServeArgs(), folder.dir().file("server.log"));
  ASSERT_NE(server.port(), 0);
  auto c = server.Client();
  const std::string reply =
      server_test::Post(*c, "/lud/fetchproject.php", server_test::ValidFields("/lud/fetchproject.php"));
  EXPECT_FALSE(server_test::GameSeesError("/lud/fetchproject.php", reply)) << reply;
}

} // namespace
