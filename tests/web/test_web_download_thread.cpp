// A download's file work happens on the file thread: the frame thread opens, writes,
// renames and makes nothing, and learns the end on a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

void RecordFileOp(FileOp op, const std::string& path) {
  std::lock_guard lock(seenMutex);
  seenOps.push_back({op, path, std::this_thread::get_id()});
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
                                 return sink.write(payload.data() + offset, std::min<size_t>(length, 256 * 1024));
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
    web::SetFileOpHook(&RecordFileOp);
  }
  ~DownloadThreadTest() override {
    StopServer();
    web::SetFileOpHook(nullptr);
  }
  static std::vector<SeenOp> Seen() {
    std::lock_guard lock(seenMutex);
    return seenOps;
  }

  std::string payload;
  std::atomic<int> smallAsked{0};
  TempDir folder;
};

TEST_F(DownloadThreadTest, ALargeCreativeArrivesWholeWithNoFileWorkOnTheFrameThread) {
  const std::string target = folder.file("12/creative.mp4");
  folder.Write("12/creative.mp4", "the old creative");
  web::DownloadOptions options;
  options.makeFolder = folder.file("12");
  auto r = WebRequest::Download(url("/big"), target, std::move(options));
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

}  // namespace download_thread_test
