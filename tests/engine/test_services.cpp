/*
 * Tests the engine's services outside the scene system: whole-file reads and atomic writes,
 * preferences, the data folder, resource lookup, application identity, SHA-256 and the log. The
 * fixture supplies a data folder, an asset folder and captured log lines. Making a new world over
 * the same folders stands in for restarting the program, which shows what was really stored. Tests
 * that change process-wide state, such as the identity, a resource limit, an environment variable
 * or standard output, put it back themselves.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WorldFixture.h"
#include "engine/Application.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using ServicesTest = testing_support::WorldTest;

// ---- files --------------------------------------------------------------------------

TEST_F(ServicesTest, WholeFileReadsAndAtomicWrites) {
  // Neither folder exists yet, so the write has to create both.
  std::string path = data.file("deep/er/file.txt");
  EXPECT_FALSE(Files::ReadAll(path));
  EXPECT_TRUE(Files::WriteAtomic(path, "first"));
  EXPECT_EQ(Files::ReadAll(path), "first");
  // The length is given because the text holds a zero byte, where a plain C string would end after
  // "a". The 0xff byte is not valid UTF-8, so the contents must pass through as raw bytes.
  std::string bytes("a\0b\xff", 4);
  EXPECT_TRUE(Files::WriteAtomic(path, bytes));
  EXPECT_EQ(Files::ReadAll(path), bytes);
  // A default-constructed iterator marks the end, so being unequal to it means the folder has an
  // entry.
  EXPECT_EQ(fs::directory_iterator(data.file("deep/er")) == fs::directory_iterator(), false);
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(data.file("deep/er"))) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left beside it
  EXPECT_TRUE(Files::Delete(path));
  EXPECT_FALSE(Files::Exists(path));
}

TEST_F(ServicesTest, FailedWriteOverADirectoryLeavesItAsItWas) {
  // A folder that isn't empty can't be replaced by a file, so the final step of the write has to
  // fail.
  fs::create_directories(data.file("target/inside"));
  EXPECT_FALSE(Files::WriteAtomic(data.file("target"), "text"));
  EXPECT_TRUE(fs::is_directory(data.file("target/inside")));
  EXPECT_FALSE(Lines(LogLevel::Warning).empty());
  // Also shows that the failed write left no temporary file beside the target.
  for (auto& e : fs::directory_iterator(data.path())) EXPECT_EQ(e.path().filename(), "target");
}

TEST_F(ServicesTest, WriteThatFailsHalfwayLeavesTheOldFileIntact) {
  std::string path = data.file("save.json");
  ASSERT_TRUE(Files::WriteAtomic(path, "old content"));
  // A file size limit makes the write itself fail, as a full disk would (and as root,
  // unlike a read-only folder).
  struct rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises this signal, whose default action ends the process. With it
  // ignored, the write call returns an error that the code under test can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // without privileges. The 64 KiB written below is well past these 1024 bytes.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = Files::WriteAtomic(path, std::string(64 * 1024, 'x'));
  // Restored before any check, because the limit applies to every file the process writes,
  // including test output sent to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Files::ReadAll(path), "old content");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(data.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// ---- preferences --------------------------------------------------------------------

TEST_F(ServicesTest, PreferencesSurviveARestart) {
  Preferences::SetInt("Level", 7);
  Preferences::SetFloat("Volume", 0.25f);
  Preferences::SetString("ConsentGiven", "yes");
  Preferences::SetInt("Gone", 1);
  // Set and then deleted, so the restart must show that removals are stored as well as values.
  Preferences::DeleteKey("Gone");
  EXPECT_TRUE(Files::Exists(data.file("prefs.json")));  // sees the queued write as done
  MakeWorld();  // a new process over the same data folder
  EXPECT_EQ(Preferences::GetInt("Level"), 7);
  EXPECT_EQ(Preferences::GetFloat("Volume"), 0.25f);
  EXPECT_EQ(Preferences::GetString("ConsentGiven"), "yes");
  EXPECT_FALSE(Preferences::HasKey("Gone"));
  EXPECT_EQ(Preferences::GetInt("Gone", -1), -1);
}

TEST_F(ServicesTest, PreferenceKeepsItsKind) {
  Preferences::SetFloat("Key", 1.5f);
  EXPECT_EQ(Preferences::GetInt("Key", -1), -1);  // asked as another kind: the fallback
  EXPECT_EQ(Preferences::GetString("Key", "none"), "none");
  Preferences::SetString("Key", "text");  // a new kind replaces the old one
  EXPECT_EQ(Preferences::GetFloat("Key", -1), -1);
  EXPECT_EQ(Preferences::GetString("Key"), "text");
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("Key"));
}

// A file written by hand or damaged: only a whole number in range reads as an integer.
TEST_F(ServicesTest, IntegerPreferenceIsAWholeNumberInRange) {
  // Wraps is 2^32 + 1, which would turn into 1 if cut to 32 bits, and Big is 2^63, one more than a
  // signed 64-bit integer can hold.
  data.Write("prefs.json", R"({"ints": {"Whole": 1, "Fraction": 1.5, "Text": "1", "Wraps": 4294967297,
                              "Negative": -2, "Big": 9223372036854775808, "Flag": true}})");
  MakeWorld();
  EXPECT_EQ(Preferences::GetInt("Whole", -1), 1);
  EXPECT_EQ(Preferences::GetInt("Negative", -1), -2);
  for (const char* key : {"Fraction", "Text", "Wraps", "Big", "Flag"}) {
    // The key is present in the file, but its value doesn't qualify, so the caller's fallback
    // comes back.
    EXPECT_TRUE(Preferences::HasKey(key)) << key;
    EXPECT_EQ(Preferences::GetInt(key, -1), -1) << key;
  }
}

TEST_F(ServicesTest, DamagedPreferencesFileStartsEmpty) {
  data.Write("prefs.json", "{ not json");
  MakeWorld();
  EXPECT_EQ(Preferences::GetInt("Level", 3), 3);
  EXPECT_FALSE(Lines(LogLevel::Warning).empty());
  // The damaged file must not block later writes: the new value is stored and survives the next
  // restart.
  Preferences::SetInt("Level", 4);
  MakeWorld();
  EXPECT_EQ(Preferences::GetInt("Level"), 4);
}

// ---- the data folder, resources, identity -------------------------------------------

// Gives the application an identity for one test and puts the old one back.
class ScopedIdentity {
 public:
  // The current configuration is copied in the initializer, before the body replaces it.
  explicit ScopedIdentity(ApplicationConfig c) : saved_(Application::config()) { Application::Configure(std::move(c)); }
  ~ScopedIdentity() { Application::Configure(saved_); }

 private:
  ApplicationConfig saved_;
};

ApplicationConfig TestIdentity() {
  ApplicationConfig c;
  c.productName = "Sample Product";
  c.identifier = "org.example.sample";
  c.dataFolder = "Example/Sample";
  return c;
}

TEST_F(ServicesTest, PersistentDataFolderIsTheOverrideOrTheXdgFolder) {
  ScopedIdentity identity(TestIdentity());
  // The fixture's world sets a data folder of its own, which wins over the one in the identity.
  EXPECT_EQ(Application::persistentDataPath(), data.path());
  testing_support::TempDir xdg;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, since setenv may invalidate the pointer from getenv. After that, old only
  // tells whether the variable was set at all.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
  engine::WorldConfig cfg;
  cfg.clock = &clock;
  cfg.headless = true;
  world = std::make_unique<World>(cfg);  // no override
  std::string expected = xdg.path() + "/Example/Sample";
  EXPECT_EQ(Application::persistentDataPath(), expected);
  // The folder is there already, though the test never created it.
  EXPECT_TRUE(fs::is_directory(expected));
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  // The world is dropped while the temporary folder and the test identity are both still in place.
  world.reset();
}

TEST_F(ServicesTest, ResourcesByPathAndMissingOnesAreNothing) {
  WriteResource("EngTest/Settings", R"({ "Speed": 3 })");
  assets.Write("Resources/EngTest/Broken.json", "[1,");
  const Json* j = Resources::LoadJson("EngTest/Settings");
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["Speed"], 3);
  EXPECT_EQ(Resources::LoadJson("EngTest/Missing"), nullptr);
  EXPECT_TRUE(Errors().empty());  // missing is not an error
  EXPECT_EQ(Resources::LoadJson("EngTest/Broken"), nullptr);
  EXPECT_EQ(Errors().size(), 1u);
  // A path that climbs out of the resource folder finds nothing.
  EXPECT_EQ(Resources::LoadJson("../outside"), nullptr);
  // Only the .json file exists, so the .png at the head of the list is passed over.
  EXPECT_EQ(Resources::Find("EngTest/Settings", {".png", ".json"}), assets.file("Resources/EngTest/Settings.json"));
}

TEST_F(ServicesTest, TheIdentityIsWhatTheExecutableConfigured) {
  ScopedIdentity identity(TestIdentity());
  // The identity is held outside the world, so replacing the world leaves it alone.
  MakeWorld();  // a process reset keeps it
  EXPECT_EQ(Application::productName(), "Sample Product");
  EXPECT_EQ(Application::identifier(), "org.example.sample");
  EXPECT_EQ(Application::windowTitle(), "Sample Product");  // no title of its own
  EXPECT_FALSE(Application::version().empty());
  ApplicationConfig titled = TestIdentity();
  titled.windowTitle = "Sample (test build)";
  Application::Configure(titled);
  EXPECT_EQ(Application::windowTitle(), "Sample (test build)");
}

#ifdef NDEBUG
// Release builds: a data folder that would leave the data home is logged and replaced.
TEST_F(ServicesTest, ADataFolderOutsideTheDataHomeFallsBackToTheDefault) {
  ScopedIdentity identity(TestIdentity());
  // An empty path, an absolute one, and one that starts inside but climbs out: in
  // Maker/../../outside the first ".." cancels Maker and the second leaves the data home.
  for (const char* bad : {"", "/etc", "Maker/../../outside"}) {
    ApplicationConfig c = TestIdentity();
    c.dataFolder = bad;
    Application::Configure(c);
    // Only the folder is replaced by the default; the other values in the same configuration are
    // taken as given.
    EXPECT_EQ(Application::config().dataFolder, ApplicationConfig().dataFolder) << bad;
    EXPECT_EQ(Application::productName(), "Sample Product");
  }
  EXPECT_EQ(Lines(LogLevel::Error).size(), 3u);
}
#endif

TEST(CryptoTest, Sha256OfKnownInputs) {
  struct Case {
    std::string in;
    const char* hex;
  };
  // The last input is built with its length, so the zero byte and the "b" after it are hashed too.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
  };
  for (const Case& c : cases) EXPECT_EQ(Crypto::Sha256Hex(c.in), c.hex) << c.in;
}

// ---- the log ------------------------------------------------------------------------

TEST_F(ServicesTest, LogLinesReachCaptureFileAndConsole) {
  std::string logFile = data.file("engine.log");
  Log::SetFile(logFile);
  // The console sink writes to standard output: point that at a file for the test.
  std::string outFile = data.file("stdout.txt");
  // Sends out text that is already buffered, so it reaches the real output and not the test file.
  std::fflush(stdout);
  // Keeps a second descriptor for the real output, the only way back once descriptor 1 has been
  // redirected.
  int savedOut = dup(1);
  FILE* out = std::fopen(outFile.c_str(), "w");
  ASSERT_TRUE(out);
  dup2(fileno(out), 1);
  Log::EnableConsole(true);
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  Log::EnableConsole(false);
  // Must come before descriptor 1 is switched back, or lines still in the buffer would go to the
  // real output and be absent from the file.
  std::fflush(stdout);
  dup2(savedOut, 1);
  close(savedOut);
  std::fclose(out);
  Log::SetFile("");
  // Both sinks use the same line format, so one expected text serves for the two files.
  const std::string expected = "[info] hello\n[warning] careful\n[error] broken\n";
  EXPECT_EQ(Files::ReadAll(outFile), expected);
  EXPECT_EQ(Files::ReadAll(logFile), expected);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "careful"));
  // A line is found only under its own level, even when the text matches.
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "careful"));
  EXPECT_EQ(Log::Count("broken"), 1);
}

}  // namespace
