// A download's file work happens on the file thread: the frame thread opens, writes,
// renames and makes nothing, and learns the end on a frame.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "web/WebFixture.h"

using testing_support::TempDir;
using testing_support::WebTest;
using web::FileOp;
using web::Result;
using web::WebRequest;

namespace download_thread_test {

struct SeenOp {
  FileOp op;
  std::string path;
  std::thread::id thread;
};

std::mutex seenMutex;
std::vector<SeenOp> seenOps;
// While set, the file thread stops at its first write until the gate opens: a disk that
// cannot keep up.
std::atomic<bool> holdWrites{false};
testing_support::Gate* writeGate = nullptr;

void RecordFileOp(FileOp op, const std::string& path) {
  {
    std::lock_guard lock(seenMutex);
    seenOps.push_back({op, path, std::this_thread::get_id()});
  }
  if (op == FileOp::Write && holdWrites) writeGate->Wait();
}

class DownloadThreadTest : public WebTest {
 protected:
  DownloadThreadTest() {
    // Bytes that show any piece out of place: each 4-byte word is its own offset.
    payload.resize(24 * 1024 * 1024);
    for (size_t i = 0; i + 4 <= payload.size(); i += 4) {
      const auto word = static_cast<std::uint32_t>(i);
      std::memcpy(payload.data() + i, &word, 4);
    }
    server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(payload.size(), "application/octet-stream",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 const size_t n = std::min<size_t>(length, 256 * 1024);
                                 sent = offset + n;
                                 return sink.write(payload.data() + offset, n);
                               });
    });
    server.Get("/small", [this](const httplib::Request&, httplib::Response& res) {
      ++smallAsked;
      res.set_content("creative", "application/octet-stream");
    });
    Serve();
    {
      std::lock_guard lock(seenMutex);
      seenOps.clear();
    }
    writeGate = &writes;
    web::SetFileOpHook(&RecordFileOp);
  }
  ~DownloadThreadTest() override {
    holdWrites = false;
    writes.Open();
    StopServer();
    web::SetFileOpHook(nullptr);
    writeGate = nullptr;
  }
  static std::vector<SeenOp> Seen() {
    std::lock_guard lock(seenMutex);
    return seenOps;
  }

  std::string payload;
  std::atomic<int> smallAsked{0};
  std::atomic<size_t> sent{0};  // of /big, as far as the server has handed it to the socket
  testing_support::Gate writes;
  TempDir folder;
};

// The disk stalls at the first write: the reply waits (a few MiB taken in, not the whole
// creative piling up in memory) and goes on once the disk catches up, every byte in place.
TEST_F(DownloadThreadTest, ALargeCreativeArrivesWholeWithNoFileWorkOnTheFrameThread) {
  const std::string target = folder.file("12/creative.mp4");
  folder.Write("12/creative.mp4", "the old creative");
  web::DownloadOptions options;
  options.makeFolder = folder.file("12");
  holdWrites = true;
  auto r = WebRequest::Download(url("/big"), target, std::move(options));
  EXPECT_FALSE(PumpUntil([&] { return r->isDone(); }, 0.5));
  EXPECT_LT(sent.load(), payload.size() * 3 / 4) << "the reply did not wait for the disk: " << sent.load();
  EXPECT_EQ(engine::Files::ReadAll(target), "the old creative");
  holdWrites = false;
  writes.Open();
  ASSERT_TRUE(Finish(*r, 60));
  ASSERT_EQ(r->result(), Result::Success) << r->error();
  const auto bytes = engine::Files::ReadAll(target, 64 * engine::Files::kMiB);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), payload.size());
  EXPECT_TRUE(*bytes == payload) << "the bytes differ";
  EXPECT_EQ(Names(folder.file("12")), std::vector<std::string>{"creative.mp4"});

  const std::vector<SeenOp> seen = Seen();
  const auto count = [&](FileOp op) {
    return std::count_if(seen.begin(), seen.end(), [op](const SeenOp& s) { return s.op == op; });
  };
  EXPECT_EQ(count(FileOp::MakeFolder), 1);
  EXPECT_EQ(count(FileOp::Create), 1);
  EXPECT_GT(count(FileOp::Write), 1);
  EXPECT_EQ(count(FileOp::Rename), 1);
  for (const SeenOp& s : seen)
    EXPECT_NE(s.thread, std::this_thread::get_id()) << "file operation " << static_cast<int>(s.op) << " on "
                                                    << s.path << " ran on the frame thread";
}

// The folder is made and the check asked where the file is written, before any byte of
// the reply is asked for; a refusal ends the request with its reason and writes nothing.
TEST_F(DownloadThreadTest, TheFolderIsMadeAndTheTargetCheckedBeforeAnyByte) {
  struct Case {
    const char* name;
    std::string refusal;
    Result result;
  } cases[] = {
      {"accepted", "", Result::Success},
      {"refused", "the link leads out of the project's folder", Result::DataProcessingError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sub = folder.file(std::string(c.name) + "/deeper");
    const std::string target = sub + "/creative.png";
    std::thread::id checkedOn;
    bool folderThere = false;
    web::DownloadOptions options;
    options.makeFolder = sub;
    options.checkTarget = [&](const std::string& path) {
      checkedOn = std::this_thread::get_id();
      folderThere = std::filesystem::is_directory(sub) && path == target;
      return c.refusal;
    };
    const auto opsBefore = Seen().size();
    const int askedBefore = smallAsked;
    auto r = WebRequest::Download(url("/small"), target, std::move(options));
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->result(), c.result) << r->error();
    EXPECT_TRUE(folderThere);
    EXPECT_NE(checkedOn, std::this_thread::get_id());
    if (c.refusal.empty()) {
      EXPECT_EQ(engine::Files::ReadAll(target), "creative");
    } else {
      EXPECT_EQ(r->error(), c.refusal);
      EXPECT_TRUE(Names(sub).empty());
      // Only the folder was made: no temporary was created.
      const auto seen = Seen();
      EXPECT_EQ(seen.size() - opsBefore, 1u);
      EXPECT_EQ(seen.back().op, FileOp::MakeFolder);
      EXPECT_EQ(smallAsked, askedBefore) << "the server was asked";
    }
  }
}

// The disk refuses the bytes (files here may grow to 1 MiB only): whether the file thread
// finds it while the reply still comes or only after its last byte, the download fails
// with the reason and the file it would have replaced stays as it was.
TEST_F(DownloadThreadTest, AWriteTheDiskRefusesFailsTheDownloadAndKeepsTheOldFile) {
  struct Case {
    const char* when;
    bool holdUntilSent;
  } cases[] = {{"while the reply comes", false}, {"after the last byte", true}};
  payload.resize(3 * 1024 * 1024);
  const std::string target = folder.Write("creative.png", "the old creative");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    rlimit small = before;
    small.rlim_cur = 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    holdWrites = c.holdUntilSent;
    sent = 0;
    auto r = WebRequest::Download(url("/big"), target);
    if (c.holdUntilSent) {
      EXPECT_TRUE(PumpUntil([&] { return sent == payload.size(); }));
      int frames = 0;
      PumpUntil([&] { return ++frames > 10; });
      holdWrites = false;
      writes.Open();
    }
    const bool finished = Finish(*r, 30);
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_TRUE(finished);
    EXPECT_EQ(r->result(), Result::DataProcessingError) << r->error();
    EXPECT_NE(r->error().find("File too large"), std::string::npos) << r->error();
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"creative.png"});
    EXPECT_EQ(engine::Files::ReadAll(target), "the old creative");
  }
  std::signal(SIGXFSZ, oldHandler);
}

}  // namespace download_thread_test
