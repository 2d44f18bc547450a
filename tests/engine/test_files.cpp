/*
 * Checks file access on a real temporary folder: atomic writes, the clearing of leftover temporary
 * files, reads with a size limit, and the background writer. The writer queues bytes by path and
 * writes them on its own thread, and Files::ReadAll, Exists and Delete take that queue into
 * account. Hold(true) keeps the thread from starting a write, which makes the queue's state
 * predictable, while Flush writes what is waiting even then. The writer's state is shared by the
 * process, and the fixture's MakeWorld starts each test with its counters at zero.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using FilesTest = testing_support::WorldTest;

// Names of the direct entries, links and folders included. A directory is listed in no fixed
// order, so they are sorted to be compared.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- atomic writes ---------------------------------------------------------------------

TEST_F(FilesTest, LinksPlantedAtTemporaryLikeNamesAreNeverFollowed) {
  // A second folder, so that a write which followed one of the links would change a file outside
  // the data folder.
  testing_support::TempDir elsewhere;
  const std::string outside = elsewhere.Write("victim.txt", "keep me");
  const std::string folder = data.path() + "/game";
  fs::create_directories(folder);
  const std::string path = folder + "/save.json";
  // The names a careless writer would use, and names of our own pattern.
  for (const char* name : {"save.json.tmp", "save.json.tmp-000000", "save.json.tmp-aaaaaa", ".save.json.tmp"})
    fs::create_symlink(outside, folder + "/" + name);
  ASSERT_TRUE(Files::WriteAtomic(path, "new content"));
  EXPECT_EQ(Files::ReadAll(outside), "keep me");
  EXPECT_TRUE(Files::IsRegularFile(path));  // the file itself, not a link renamed into place
  EXPECT_EQ(Files::ReadAll(path), "new content");
  for (const char* name : {"save.json.tmp", "save.json.tmp-000000", "save.json.tmp-aaaaaa", ".save.json.tmp"})
    EXPECT_TRUE(fs::is_symlink(folder + "/" + std::string(name))) << name;
  // The four links and save.json.
  EXPECT_EQ(Names(folder).size(), 5u);  // nothing of ours left beside them
}

TEST_F(FilesTest, WrittenFilesGetTheUsualMode) {
  const std::string path = data.file("mode.txt");
  ASSERT_TRUE(Files::WriteAtomic(path, "x"));
  // The mask can be read only by setting it, so it is set to 0 and put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // With a mask of 022 the file has mode 0644, with 077 it has 0600. A temporary file made by
  // mkstemp starts as 0600, so the mode has to be widened on purpose.
  EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask);
}

TEST_F(FilesTest, TemporaryNames) {
  struct Case {
    const char* name;
    bool temporary;
  };
  // A temporary name has something before ".tmp-" and exactly six letters or digits after it.
  // Five, seven or a dot among them make it an ordinary name, which the clean-up must leave alone.
  const Case cases[] = {
      {"SavedGame.json.tmp-a1B2c3", true}, {"prefs.json.tmp-ZZZZZZ", true}, {"SavedGame.json", false},
      {"SavedGame.json.tmp", false},       {".tmp-abcdef", false},          {"x.tmp-abcde", false},
      {"x.tmp-abcdefg", false},            {"x.tmp-abc.ef", false},         {"x.tmp_abcdef", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Files::IsTemporaryName(c.name), c.temporary) << c.name;
}

TEST_F(FilesTest, LeftoverTemporariesGoWhenTheDataFolderIsSetUp) {
  testing_support::TempDir elsewhere;
  const std::string outside = elsewhere.Write("victim", "keep");
  data.Write("SavedGame.json.tmp-k1lled", "half a sa");
  data.Write("prefs.json.tmp-AAAAAA", "{");
  data.Write("notes.txt", "the player's own");
  data.Write("SavedGame.json.tmp", "not our pattern");
  fs::create_directories(data.file("folder.tmp-abcdef"));
  fs::create_symlink(outside, data.file("link.tmp-abcdef"));
  data.Write("sub/deeper.tmp-abcdef", "only the top level is ours to clean");
  MakeWorld();  // the next start
  Application::persistentDataPath();
  // Two entries are gone: the regular files at the top level whose names fit the pattern. A folder
  // and a link with fitting names stay. Capitals sort before small letters.
  EXPECT_EQ(Names(data.path()), (std::vector<std::string>{"SavedGame.json.tmp", "folder.tmp-abcdef",
                                                          "link.tmp-abcdef", "notes.txt", "sub"}));
  EXPECT_EQ(Files::ReadAll(outside), "keep");
  EXPECT_TRUE(fs::exists(data.file("sub/deeper.tmp-abcdef")));
}

// ---- bounded reads ---------------------------------------------------------------------

struct BadRead {
  const char* name;
  std::function<std::string(const testing_support::TempDir&)> make;  // returns the path to read
  const char* why;
};
// GoogleTest finds this by the argument's type and prints the case's name on failure instead of
// the raw bytes of the struct.
void PrintTo(const BadRead& c, std::ostream* os) { *os << c.name; }

// Joins the world fixture with a parameter, so each bad path is made in a fresh data folder.
class BadReadTest : public FilesTest, public testing::WithParamInterface<BadRead> {};

TEST_P(BadReadTest, IsRefusedWithItsReason) {
  std::string path = GetParam().make(data);
  std::string why;
  EXPECT_FALSE(Files::ReadAll(path, 1 * Files::kMiB, &why));
  // Looks for the reason as a part of the message, so other words around it do not matter.
  EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadReadTest,
    testing::Values(
        BadRead{"Missing", [](auto& d) { return d.file("absent"); }, "No such file"},
        // Opened without blocking: a FIFO nobody writes to must not hang the read.
        BadRead{"Fifo",
                [](auto& d) {
                  std::string p = d.file("fifo");
                  EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
                  return p;
                },
                "not a regular file"},
        BadRead{"LinkToDevZero",
                [](auto& d) {
                  std::string p = d.file("zero");
                  // The link is followed and its target judged: a device that never ends has no
                  // size to hold against the limit.
                  fs::create_symlink("/dev/zero", p);
                  return p;
                },
                "not a regular file"},
        BadRead{"Folder",
                [](auto& d) {
                  fs::create_directories(d.file("dir"));
                  return d.file("dir");
                },
                "not a regular file"},
        // Sparse: a size past the bound without writing it.
        BadRead{"OneByteTooLarge",
                [](auto& d) {
                  std::string p = d.Write("big", "");
                  // 1048576 + 1 bytes. The message counts in bytes here, since a rounded "1 MiB,
                  // at most 1 MiB" would explain nothing.
                  fs::resize_file(p, Files::kMiB + 1);
                  return p;
                },
                "too large (1048577 bytes, at most 1 MiB)"},
        BadRead{"AGigabyte",
                [](auto& d) {
                  std::string p = d.Write("huge", "");
                  fs::resize_file(p, 1024 * Files::kMiB);
                  return p;
                },
                "too large (1024 MiB, at most 1 MiB)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, AFileAtTheBoundIsReadWhole) {
  std::string path = data.Write("exact", "");
  // The limit is inclusive: exactly 1048576 bytes are still read, one more is refused by the case
  // above.
  fs::resize_file(path, Files::kMiB);
  auto bytes = Files::ReadAll(path, Files::kMiB);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), Files::kMiB);
  // A link to a regular file is read like the file.
  fs::create_symlink(path, data.file("link"));
  EXPECT_EQ(Files::ReadAll(data.file("link"), Files::kMiB), bytes);
}

// ---- background writer -----------------------------------------------------------------

TEST_F(FilesTest, QueuedWritesOfOnePathAreReplacedByTheNewest) {
  const std::string save = data.file("save.json");
  const std::string other = data.file("other.json");
  BackgroundWriter::Hold(true);  // the thread starts nothing: all three stay queued
  BackgroundWriter::Submit(save, "first");
  BackgroundWriter::Submit(other, "other");
  BackgroundWriter::Submit(save, "second");
  BackgroundWriter::Submit(save, "third");
  EXPECT_FALSE(fs::exists(save));  // nothing written behind our back
  auto stats = BackgroundWriter::GetStats();
  // "second" replaces "first" and "third" replaces "second", while the other path has its own
  // entry. Four submitted less two replaced leaves the two writes counted after the flush.
  EXPECT_EQ(stats.submitted, 4u);
  EXPECT_EQ(stats.replaced, 2u);
  EXPECT_EQ(stats.written, 0u);
  // The hold is still on, and Flush writes the queue all the same.
  BackgroundWriter::Flush();
  EXPECT_EQ(Files::ReadAll(save), "third");
  EXPECT_EQ(Files::ReadAll(other), "other");
  stats = BackgroundWriter::GetStats();
  EXPECT_EQ(stats.written, 2u);
  EXPECT_EQ(stats.failed, 0u);
  EXPECT_EQ(Names(data.path()), (std::vector<std::string>{"other.json", "save.json"}));
}

TEST_F(FilesTest, ReadsDeletesAndChecksSeeTheNewestQueuedBytes) {
  const std::string save = data.file("save.json");
  ASSERT_TRUE(Files::WriteAtomic(save, "on disk"));
  BackgroundWriter::Hold(true);
  BackgroundWriter::Submit(save, "queued");
  // The disk still has the old text, so the answer comes from the queue.
  EXPECT_EQ(Files::ReadAll(save), "queued");
  BackgroundWriter::Submit(save, "queued again");
  // Has to drop the queued bytes as well as the file, or the flush below would create it again.
  EXPECT_TRUE(Files::Delete(save));
  // The delete came after the write: nothing brings the file back.
  BackgroundWriter::Hold(false);
  BackgroundWriter::Flush();
  EXPECT_FALSE(Files::Exists(save));
  BackgroundWriter::Hold(true);
  BackgroundWriter::Submit(data.file("new.json"), "made");
  // The file is not on disk yet; a queued write is enough for it to count as existing.
  EXPECT_TRUE(Files::Exists(data.file("new.json")));
}

TEST_F(FilesTest, TheWriterThreadWritesWithoutBeingAsked) {
  const std::string save = data.file("save.json");
  for (int i = 0; i <= 200; ++i) BackgroundWriter::Submit(save, "save " + std::to_string(i));
  BackgroundWriter::Flush();
  EXPECT_EQ(Files::ReadAll(save), "save 200");
  auto stats = BackgroundWriter::GetStats();
  // How many of the 201 saves are replaced before the thread gets to them depends on timing, so
  // only the sum is fixed. The last one submitted must win in any case.
  EXPECT_EQ(stats.written + stats.replaced, 201u);
  EXPECT_GE(stats.written, 1u);
}

TEST_F(FilesTest, AFailedBackgroundWriteIsLoggedOnTheCallersThread) {
  // A folder that is not empty cannot be replaced by renaming a file onto it, so the write fails
  // even for a privileged user.
  fs::create_directories(data.file("target/inside"));
  BackgroundWriter::Submit(data.file("target"), "text");
  BackgroundWriter::Flush();
  EXPECT_TRUE(fs::is_directory(data.file("target/inside")));
  // The warning is there as soon as Flush returns, so a failure on the writer thread reaches the
  // log without waiting for a frame.
  ASSERT_EQ(Lines(LogLevel::Warning).size(), 1u);
  EXPECT_NE(Lines(LogLevel::Warning)[0].find("Could not replace " + data.file("target")), std::string::npos);
  EXPECT_EQ(BackgroundWriter::GetStats().failed, 1u);
}

TEST_F(FilesTest, TheEndOfAWorldDrainsTheQueue) {
  const std::string save = data.file("save.json");
  BackgroundWriter::Hold(true);
  BackgroundWriter::Submit(save, "last words");
  // Destroying the world writes the queue despite the hold, so a save made just before quitting is
  // not lost.
  world.reset();
  EXPECT_EQ(Files::ReadAll(save), "last words");
  BackgroundWriter::Hold(true);
  BackgroundWriter::Submit(save, "before the reset");
  MakeWorld();  // the process-wide reset drains it too, and lets the thread run again
  EXPECT_EQ(Files::ReadAll(save), "before the reset");
  // The reset also clears the counters, which is why the other tests can expect exact numbers.
  EXPECT_EQ(BackgroundWriter::GetStats().submitted, 0u);
}

}  // namespace
