/*
 * Saves, loads and damages the progress file and checks which files the loader accepts, which make
 * it start again from the defaults, and what it leaves on disk. The usual path is to save a known
 * progress, change the file, then load it into a fresh record and read the result from that
 * record, the log and the file. The digest ties these together: it covers the record's content
 * with the volumes at their defaults and the digest member empty. Most tests end with another look
 * at the file, since a reset has to leave one that the next start accepts.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <string>

#include "engine/WorldFixture.h"
#include "engine/Crypto.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

using engine::LogLevel;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::PlayerData;
using TolvarInteractive::Ludora::SaveData;

namespace {

// The warning that marks a reset. Its absence after a load is how the tests tell that a file was
// accepted.
const char* kReset = "Save file modification detected, Resetting your progress !";

class SaveLoadTest : public testing_support::WorldTest {
 protected:
  std::string Path() { return LUD_SaveLoad::GetSavePath(); }
  std::string FileText() { return engine::Files::ReadAll(Path()).value_or(""); }
  // OrderedJson keeps the members in the order of the file. The digest is taken over text, so a
  // type that sorts its members would give another digest for the same content.
  engine::OrderedJson FileJson() { return engine::OrderedJson::parse(FileText()); }
  // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper: the
  // calling test carries on.
  void WriteFile(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAtomic(Path(), text)); }
  void WriteFile(const engine::OrderedJson& j) { WriteFile(j.dump(2)); }
  // A new process's first load: a fresh record, then the file.
  void LoadFresh() {
    // The old record has to go first, or values left in memory could pass for values read from the
    // file. The log is cleared for the same reason: the messages found later belong to this load
    // alone.
    SaveData::Instance() = std::make_shared<SaveData>();
    engine::Log::ClearCaptured();
    LUD_SaveLoad::LoadProgress();
  }
  // A progress that differs from the defaults everywhere, saved.
  void SaveSomeProgress() {
    SaveData::Instance()->Level = 4;
    SaveData::Instance()->Coins = 250;
    SaveData::Instance()->TolvarAdsConditionalCounter = 3;
    SaveData::Instance()->BackGround2 = true;
    SaveData::Instance()->PlayersData = {PlayerData(true), PlayerData(false)};
    SaveData::Instance()->MusicVolume = 0.4f;
    LUD_SaveLoad::SaveProgress();
  }
  static std::string Sha(const std::string& text) { return engine::Crypto::Sha256Hex(text); }
};

TEST_F(SaveLoadTest, PathIsInThePersistentDataFolder) {
  EXPECT_EQ(Path(), data.file("SavedGame.json"));
}

TEST_F(SaveLoadTest, FirstStartWritesDefaultsWithTheDigestOfTheirOwnText) {
  LoadFresh();
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "New Game Creation Successful --> " + Path()));
  EXPECT_FALSE(engine::Log::Contains("Game Load Successful --> " + Path()));
  std::string text = FileText();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark
  auto j = FileJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The order matters as well as the names: the digest covers the members as they are written,
  // with the digest itself last.
  EXPECT_EQ(keys, (std::vector<std::string>{"MusicVolume", "SFXVolume", "Level", "Coins", "TolvarAdsCounter",
                                            "TolvarAdsConditionalCounter", "BackGround1", "BackGround2",
                                            "BackGround3", "PlayersData", "hashOfSaveData"}));
  EXPECT_EQ(j["Level"], 1);
  EXPECT_EQ(j["Coins"], 0);
  EXPECT_EQ(j["TolvarAdsCounter"], 1);
  EXPECT_EQ(j["TolvarAdsConditionalCounter"], 1);
  // The digest covers the same text with an empty digest member.
  std::string digest = j["hashOfSaveData"];
  // SHA-256 gives 32 bytes, written as two hex digits each.
  EXPECT_EQ(digest.size(), 64u);
  auto copy = j;
  // The digest member is emptied, not removed: without its key the text would be shorter and the
  // digest would not match.
  copy["hashOfSaveData"] = "";
  EXPECT_EQ(digest, Sha(copy.dump(2)));
  EXPECT_NE(text.find("\"MusicVolume\": 1.0,\n"), std::string::npos);  // pretty printed, one member a line
}

TEST_F(SaveLoadTest, DigestIgnoresTheRealVolumes) {
  SaveSomeProgress();
  auto j = FileJson();
  // The file holds the short decimal 0.4. The float widened to a double would be about 0.400000006
  // and fail this comparison.
  EXPECT_DOUBLE_EQ(j["MusicVolume"].get<double>(), 0.4);
  auto copy = j;
  // The volume goes back to its default before hashing, so a save at 0.4 has the same digest as
  // one at 1.0. This is what lets a player edit the volume by hand.
  copy["MusicVolume"] = 1.0;
  copy["hashOfSaveData"] = "";
  EXPECT_EQ(j["hashOfSaveData"], Sha(copy.dump(2)));
  // The game's own route must give the same digest as the one worked out by hand above.
  EXPECT_EQ(LUD_SaveLoad::HashGenerator(LUD_SaveLoad::SaveObjectJSON()), j["hashOfSaveData"]);
}

TEST_F(SaveLoadTest, SavedProgressLoadsBackWhole) {
  SaveSomeProgress();
  LoadFresh();
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Game Load Successful --> " + Path()));
  EXPECT_FALSE(engine::Log::Contains(kReset));
  const SaveData& s = *SaveData::Instance();
  EXPECT_EQ(s.Level, 4);
  EXPECT_EQ(s.Coins, 250);
  EXPECT_EQ(s.TolvarAdsConditionalCounter, 3);
  EXPECT_TRUE(s.BackGround2);
  ASSERT_EQ(s.PlayersData.size(), 2u);
  EXPECT_TRUE(s.PlayersData[0].isUnlocked);
  EXPECT_FALSE(s.PlayersData[1].isUnlocked);
  EXPECT_FLOAT_EQ(s.MusicVolume, 0.4f);
}

TEST_F(SaveLoadTest, EditedVolumeIsAcceptedAndUsed) {
  LoadFresh();
  auto j = FileJson();
  j["MusicVolume"] = 0.25;
  // A whole number is accepted for a volume, although the member is a float; the reverse, a
  // fraction for a whole-number member, causes a reset.
  j["SFXVolume"] = 0;
  WriteFile(j);
  LoadFresh();
  EXPECT_FALSE(engine::Log::Contains(kReset));
  EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.25f);
  EXPECT_FLOAT_EQ(SaveData::Instance()->SFXVolume, 0.0f);
}

// Every file below must reset the progress to the defaults and rewrite the file.
struct BadFile {
  const char* name;
  // Takes its own copy of a valid save and returns the full text to write, which need not be JSON
  // at all.
  std::function<std::string(engine::OrderedJson)> make;
};
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class BadSaveFileTest : public SaveLoadTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSaveFileTest, ResetsTheProgress) {
  SaveSomeProgress();
  WriteFile(GetParam().make(FileJson()));
  LoadFresh();
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, kReset));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Game Load Successful --> " + Path()));
  const SaveData& s = *SaveData::Instance();
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.Coins, 0);
  EXPECT_FALSE(s.BackGround2);
  EXPECT_TRUE(s.PlayersData.empty());
  EXPECT_FLOAT_EQ(s.MusicVolume, 1.0f);
  // The rewritten file is a valid default save: the next start accepts it.
  auto j = FileJson();
  EXPECT_EQ(j["Coins"], 0);
  // Loads a second time without touching the file: a reset that wrote a wrong digest would show up
  // here as another reset.
  LoadFresh();
  EXPECT_FALSE(engine::Log::Contains(kReset));
}

// Some cases change a value under an old digest, others the digest, the form of the file or the
// type of a member. The type cases stay close to the saved values: "250" for 250, 4.5 for level 4
// and 1 for true. A loader that quietly converted them could arrive at the saved content and find
// the digest right, so the type itself has to be checked. 5000000000 is beyond the 2147483647 that
// a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSaveFileTest,
    testing::Values(
        BadFile{"EditedCoins", [](auto j) { j["Coins"] = 5000; return j.dump(2); }},
        BadFile{"EditedUnlock", [](auto j) { j["PlayersData"][1]["isUnlocked"] = true; return j.dump(2); }},
        BadFile{"NoDigest", [](auto j) { j.erase("hashOfSaveData"); return j.dump(2); }},
        BadFile{"EmptyDigest", [](auto j) { j["hashOfSaveData"] = ""; return j.dump(2); }},
        BadFile{"UpperCaseDigest",
                [](auto j) {
                  // Only the letters a to f change, so the digest stands for the same bytes. It is
                  // refused all the same, because the text has to match exactly.
                  std::string h = j["hashOfSaveData"];
                  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                  j["hashOfSaveData"] = h;
                  return j.dump(2);
                }},
        BadFile{"Truncated", [](auto j) { std::string t = j.dump(2); return t.substr(0, t.size() / 2); }},
        BadFile{"NotJson", [](auto) { return std::string("this is not a save file"); }},
        BadFile{"EmptyFile", [](auto) { return std::string(); }},
        BadFile{"AnArray", [](auto) { return std::string("[1, 2, 3]"); }},
        BadFile{"CoinsAsText", [](auto j) { j["Coins"] = "250"; return j.dump(2); }},
        BadFile{"LevelAsFraction", [](auto j) { j["Level"] = 4.5; return j.dump(2); }},
        BadFile{"FlagAsNumber", [](auto j) { j["BackGround2"] = 1; return j.dump(2); }},
        BadFile{"PlayersAsObject", [](auto j) { j["PlayersData"] = {{"isUnlocked", true}}; return j.dump(2); }},
        BadFile{"CoinsOverflow", [](auto j) { j["Coins"] = 5000000000LL; return j.dump(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, MissingMembersKeepTheDefaults) {
  // A file from an older build without the counters, digested as this build would.
  SaveData::Instance()->Coins = 12;
  LUD_SaveLoad::SaveProgress();
  auto j = FileJson();
  // The counter's default is 1, which is also the value it was saved with. The record is whole
  // again once the default fills the gap, so the digest still fits. A counter saved as 2 would not
  // come back this way.
  j.erase("TolvarAdsCounter");
  WriteFile(j);
  LoadFresh();
  EXPECT_FALSE(engine::Log::Contains(kReset));  // the defaults reproduce the digested content
  EXPECT_EQ(SaveData::Instance()->Coins, 12);
  EXPECT_EQ(SaveData::Instance()->TolvarAdsCounter, 1);
}

TEST_F(SaveLoadTest, SavingTwiceWithoutAChangeYieldsTheSameFile) {
  SaveSomeProgress();
  std::string first = FileText();
  LUD_SaveLoad::SaveProgress();
  // The text depends on the record alone, so nothing such as a time of writing may be added to it.
  EXPECT_EQ(FileText(), first);
}

TEST_F(SaveLoadTest, ASaveKilledHalfwayLeavesTheLastSaveAndNoTemporaryAtTheNextStart) {
  SaveSomeProgress();
  // What a process killed between creating and renaming its temporary leaves behind.
  data.Write("SavedGame.json.tmp-Xy12Zw", "{\"Coins\": 99");
  // Stands for the next start after the kill. The half-written file says 99 and the real save 250,
  // so the coins show which one was read, and the folder listing shows that the leftover is gone.
  MakeWorld();
  LoadFresh();
  EXPECT_FALSE(engine::Log::Contains(kReset));
  EXPECT_EQ(SaveData::Instance()->Coins, 250);
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(data.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SavedGame.json"});
}

// A save file that cannot be read takes the reset path at once: no hang on a FIFO, no
// endless read of a device, no attempt to hold a huge file in memory.
struct UnreadableSave {
  const char* name;
  // Puts the unreadable object at the save path before the first load; no save has been written
  // there by the test.
  std::function<void(const std::string& path)> make;
  // The reason as it appears in brackets in the warning, which is compared word for word.
  const char* why;
  bool keptAsBackup;  // a regular file may hold progress; anything else is simply replaced
};
void PrintTo(const UnreadableSave& c, std::ostream* os) { *os << c.name; }

class UnreadableSaveTest : public SaveLoadTest, public testing::WithParamInterface<UnreadableSave> {};

TEST_P(UnreadableSaveTest, ResetsWithTheReason) {
  const std::string path = Path();
  GetParam().make(path);
  LoadFresh();
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning,
                                    std::string("Save file could not be read (") + GetParam().why + "): " + path));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, kReset));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Game Load Successful --> " + path));
  // Whatever stood at the path has been replaced by an ordinary file; writing through the link or
  // into the FIFO would not achieve that.
  EXPECT_TRUE(engine::Files::IsRegularFile(path));
  EXPECT_EQ(FileJson()["Coins"], 0);
  // symlink_status looks at the entry itself and doesn't follow it, so a link kept as the backup
  // would be noticed whatever it points to.
  EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path + ".bak")), GetParam().keptAsBackup);
  LoadFresh();
  EXPECT_FALSE(engine::Log::Contains(kReset));
}

// Opening a FIFO to read normally waits for a writer, and there is none here, so the file type has
// to be checked before reading. The third case is a regular file of 2 MiB against a limit of 1
// MiB, refused for its size, and it is the one case that leaves a backup.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSaveTest,
    testing::Values(UnreadableSave{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                                   "not a regular file", false},
                    UnreadableSave{"LinkToDevZero",
                                   [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                                   "not a regular file", false},
                    // Sparse: two mebibytes without writing them.
                    UnreadableSave{"LargerThanOneMebibyte",
                                   [](const std::string& p) {
                                     { std::ofstream(p) << "{}"; }
                                     // The inner block above has closed the stream, so the two
                                     // characters are on disk before the file is stretched. The
                                     // added part reads as zeros.
                                     std::filesystem::resize_file(p, 2 * engine::Files::kMiB);
                                   },
                                   "too large (2 MiB, at most 1 MiB)", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, AResetKeepsTheFirstBadFileBesideTheNewSave) {
  SaveSomeProgress();
  auto j = FileJson();
  j["Coins"] = 999999;
  WriteFile(j);
  // Read before the load, which replaces the file; this is the text that the backup must hold.
  const std::string tampered = FileText();
  LoadFresh();
  ASSERT_TRUE(engine::Log::Contains(kReset));
  EXPECT_EQ(engine::Files::ReadAll(Path() + ".bak"), tampered);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "The replaced save file is kept as " + Path() + ".bak"));
  // A later reset leaves that first copy alone.
  WriteFile(std::string("garbage"));
  LoadFresh();
  ASSERT_TRUE(engine::Log::Contains(kReset));
  // The backup still holds the edited save and not "garbage": a copy is made only when none
  // exists, so the file most likely to hold real progress is not overwritten.
  EXPECT_EQ(engine::Files::ReadAll(Path() + ".bak"), tampered);
  // The player's own reset (delete, then load) is no bad file: nothing more is kept.
  LUD_SaveLoad::DeleteProgress();
  // The file is missing now, which counts as a new game and not as a reset, so the backup is left
  // as it is.
  LoadFresh();
  EXPECT_TRUE(engine::Log::Contains("New Game Creation Successful --> " + Path()));
  EXPECT_EQ(engine::Files::ReadAll(Path() + ".bak"), tampered);
}

TEST_F(SaveLoadTest, ASaveIsOnDiskOnceTheWorldEnds) {
  SaveSomeProgress();
  SaveData::Instance()->Coins = 260;
  LUD_SaveLoad::SaveProgress();
  // Ends the world before the file is read. The coins went from 250 to 260 in between, so finding
  // 260 shows that the later of the two saves reached the disk.
  world.reset();
  auto j = engine::OrderedJson::parse(std::ifstream(Path()));
  EXPECT_EQ(j["Coins"], 260);
}

TEST_F(SaveLoadTest, SaveObjectCreatorCopiesTheCurrentRecordWithoutVolumesOrDigest) {
  SaveSomeProgress();
  SaveData other;
  other.Coins = 1;
  // The copy has the form that the digest is taken over: the progress is carried across, the
  // volumes stay at their defaults and the digest is empty. The 1 set on the other object must not
  // appear in it.
  SaveData copy = other.SaveObjectCreator();  // reads Instance, not `other`
  EXPECT_EQ(copy.Coins, 250);
  EXPECT_EQ(copy.Level, 4);
  EXPECT_EQ(copy.PlayersData.size(), 2u);
  EXPECT_FLOAT_EQ(copy.MusicVolume, 1.0f);
  EXPECT_TRUE(copy.hashOfSaveData.empty());
  // Making the copy must not clear the digest that the last save put into the shared record.
  EXPECT_FALSE(SaveData::Instance()->hashOfSaveData.empty());
}

TEST_F(SaveLoadTest, HashGeneratorIsPlainSha256InLowerCaseHex) {
  // The published SHA-256 values for "abc" and for empty text. They fix the algorithm and the
  // lower case: a change to either would make existing save files fail their check.
  EXPECT_EQ(LUD_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(LUD_SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(SaveLoadTest, DeleteProgressRemovesTheFileAndTheNextLoadStartsANewGame) {
  SaveSomeProgress();
  LUD_SaveLoad::DeleteProgress();
  EXPECT_FALSE(engine::Files::Exists(Path()));
  LUD_SaveLoad::DeleteProgress();  // nothing to delete: no harm
  // The record in memory is replaced too, so the coins below come from the new game and not from
  // the progress that was saved earlier.
  LoadFresh();
  EXPECT_TRUE(engine::Log::Contains("New Game Creation Successful --> " + Path()));
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

}  // namespace
