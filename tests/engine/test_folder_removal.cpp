// Folder removals on the background writer: the caller's thread neither lists nor deletes,
// a removal keeps its place among the writes, and a check of a path it takes waits for it
// while a check of any other path does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "WorldFixture.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"

namespace folder_removal_test {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Takes folders whose names start with "old".
bool TakesOld(std::string_view name) { return name.rfind("old", 0) == 0; }

class FolderRemovalTest : public testing_support::WorldTest {
 protected:
  FolderRemovalTest() {
    outside.Write("target/precious.txt", "outside");
    data.Write("old1/a/b.png", "x");
    data.Write("old2/c.png", "x");
    data.Write("keep/d.png", "x");
    data.Write("old-file", "a file with a taken name");
    fs::create_directory_symlink(outside.file("target"), data.file("old-link"));
    fs::create_directory_symlink(outside.file("target"), data.file("old1/inner-link"));
    fs::create_symlink(outside.file("target/precious.txt"), data.file("old2/file-link"));
  }
  bool Present(const std::string& name) const { return fs::exists(fs::symlink_status(data.file(name))); }
  // What must outlive every removal: the other folder, files, links and what they lead to.
  void ExpectUntouchedKept() const {
    for (const char* kept : {"keep/d.png", "old-file", "old-link"}) EXPECT_TRUE(Present(kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(data.file("old-link")));
    EXPECT_TRUE(fs::exists(outside.file("target/precious.txt")));
  }

  testing_support::TempDir outside;
};

TEST_F(FolderRemovalTest, AHeldWriterRemovesNothingUntilAFlushRemovesJustTheTakenFolders) {
  BackgroundWriter::Hold(true);
  BackgroundWriter::RemoveFolders(data.path(), TakesOld);
  Frames(3);
  for (const char* name : {"old1/a/b.png", "old1/inner-link", "old2/c.png"}) EXPECT_TRUE(Present(name)) << name;
  EXPECT_EQ(BackgroundWriter::GetStats().removals, 0u);
  BackgroundWriter::Flush();  // still held: the flush performs it
  for (const char* gone : {"old1", "old2"}) EXPECT_FALSE(Present(gone)) << gone;
  ExpectUntouchedKept();
  const auto stats = BackgroundWriter::GetStats();
  EXPECT_EQ(stats.removals, 1u);
  EXPECT_EQ(stats.foldersRemoved, 2u);
  EXPECT_EQ(stats.failed, 0u);
}

TEST_F(FolderRemovalTest, TheEndOfAWorldDrainsARemoval) {
  BackgroundWriter::RemoveFolders(data.path(), TakesOld);
  world.reset();
  for (const char* gone : {"old1", "old2"}) EXPECT_FALSE(Present(gone)) << gone;
  ExpectUntouchedKept();
}

TEST_F(FolderRemovalTest, WritesKeepTheirPlaceAroundARemoval) {
  const std::string before = data.file("old1/before.json");
  const std::string after = data.file("old2/after.json");
  const std::string elsewhere = data.file("keep/elsewhere.json");
  BackgroundWriter::Hold(true);
  BackgroundWriter::Submit(before, "written, then removed with its folder");
  BackgroundWriter::Submit(after, "first");
  BackgroundWriter::RemoveFolders(data.path(), TakesOld);
  // A newer write of a path the removal takes does not replace the one before it: that
  // would move it ahead of the removal.
  BackgroundWriter::Submit(after, "made again after the removal");
  BackgroundWriter::Submit(elsewhere, "one");
  BackgroundWriter::Submit(elsewhere, "two");
  EXPECT_EQ(BackgroundWriter::GetStats().replaced, 1u);
  BackgroundWriter::Flush();
  EXPECT_FALSE(fs::exists(before));
  EXPECT_FALSE(fs::exists(data.file("old1")));
  EXPECT_EQ(Files::ReadAll(after), "made again after the removal");
  EXPECT_FALSE(fs::exists(data.file("old2/c.png")));
  EXPECT_EQ(Files::ReadAll(elsewhere), "two");
  ExpectUntouchedKept();
}

TEST_F(FolderRemovalTest, OnlyChecksOfATakenPathWaitForTheRemoval) {
  BackgroundWriter::Hold(true);
  BackgroundWriter::RemoveFolders(data.path(), TakesOld);
  // Paths the removal leaves alone are answered at once: nothing is removed for them.
  EXPECT_TRUE(Files::IsRegularFile(data.file("keep/d.png")));
  EXPECT_TRUE(Files::Exists(data.path()));
  EXPECT_TRUE(Present("old1/a/b.png"));
  EXPECT_EQ(BackgroundWriter::GetStats().removals, 0u);
  // A path inside a taken folder sees it gone.
  EXPECT_FALSE(Files::Exists(data.file("old2/c.png")));
  EXPECT_FALSE(Present("old1"));
  EXPECT_EQ(BackgroundWriter::GetStats().removals, 1u);
  ExpectUntouchedKept();
}

TEST_F(FolderRemovalTest, AFailureIsToldOnTheCallersThreadAndAMissingFolderIsNone) {
  BackgroundWriter::RemoveFolders(data.file("no-such-folder"), TakesOld, "Cleaning: ");
  BackgroundWriter::RemoveFolders(data.file("old-file"), TakesOld, "Cleaning: ");  // a file, not a folder
  BackgroundWriter::Flush();
  const auto warnings = Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
  EXPECT_EQ(warnings[0].rfind("Cleaning: Could not list " + data.file("old-file") + ": ", 0), 0u) << warnings[0];
  EXPECT_EQ(BackgroundWriter::GetStats().failed, 1u);
  EXPECT_TRUE(Present("old1/a/b.png"));
}

}  // namespace
}  // namespace folder_removal_test
