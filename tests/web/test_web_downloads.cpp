#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/Files.h"
#include "web/WebFixture.h"

using testing_support::TempDir;
using testing_support::WebTest;
using web::Result;
using web::WebRequest;

namespace {

class WebDownloadTest : public WebTest {
 protected:
  WebDownloadTest() {
    // The factor is odd, so every run of 256 bytes holds each byte value once (0, 239, 222, ...),
    // zero bytes and line ends included. A transfer that treated the body as text would not
    // compare equal.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 7919) & 0xff);
    // Half the bytes at once, the rest when the gate opens.
    server.Get("/gated", [this](const httplib::Request&, httplib::Response& res) {
      // The size goes out as Content-Length, and the provider is called again with a higher offset
      // until that many bytes are written. The first call writes 153600 of 307200 bytes; the
      // second arrives at offset 153600 and blocks the server's thread at the gate.
      res.set_content_provider(payload.size(), "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) return sink.write(payload.data(), payload.size() / 2);
                                 gate.Wait();
                                 return sink.write(payload.data() + offset, payload.size() - offset);
                               });
    });
    // Announces every byte, sends half, then drops the connection.
    server.Get("/broken", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(payload.size(), "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The second call has a non-zero offset and returns false, which
                                 // makes the server give up the connection with 153600 announced
                                 // bytes still owed.
                                 return offset == 0 && sink.write(payload.data(), payload.size() / 2);
                               });
    });
    // Sends every byte without announcing how many.
    server.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
      // With no length to reach, the provider is called until it says done. The payload leaves as
      // 18 pieces of 16384 bytes and a last one of 12288, and the call at offset 307200 ends the
      // reply.
      res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
        if (offset >= payload.size()) {
          sink.done();
          return true;
        }
        return sink.write(payload.data() + offset, std::min<size_t>(16 * 1024, payload.size() - offset));
      });
    });
    server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("gone", "text/plain");
    });
    // Comes last because handlers must be registered before serving starts. The payload and folder
    // already exist, since members are initialised before this body runs.
    Serve();
  }
  // The handlers read this fixture's bytes: the server goes before they do.
  ~WebDownloadTest() override { StopServer(); }
  // The bytes that reached the temporary beside the target (0 while there is none).
  uintmax_t PartBytes() {
    // Matches by prefix because the end of the name differs per download. With several matches the
    // first in sorted order counts, so this suits tests with a single part in the folder.
    for (const auto& name : Names(folder.path()))
      if (name.rfind("creative.png.part-", 0) == 0) return std::filesystem::file_size(folder.file(name));
    return 0;
  }

  // 307200 bytes, an even number, so that half of it is exactly what the gated and broken handlers
  // send first.
  std::string payload = std::string(300 * 1024, '\0');
  TempDir folder;
  // Built from the folder, so it has to be declared after it.
  std::string target = folder.file("creative.png");
};

TEST_F(WebDownloadTest, FileAppearsOnlyWhenComplete) {
  auto r = WebRequest::Download(url("/gated"), target);
  // Half is also the most that can arrive before the gate opens; waiting for one byte more would
  // run into the time limit.
  ASSERT_TRUE(PumpUntil([&] { return PartBytes() >= payload.size() / 2; }));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(r->result(), Result::InProgress);
  gate.Open();
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(r->result(), Result::Success) << r->error();
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(engine::Files::ReadAll(target), payload);
  // The whole listing is compared, so a part file left beside the finished download fails the test
  // too.
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"creative.png"});
}

// The two failures differ in kind: "/broken" starts as a good reply and ends short, while "/gone"
// is a complete reply with a bad status, whose body must not end up in the target.
TEST_F(WebDownloadTest, FailedDownloadsLeaveNoFileAndKeepAnOldOne) {
  struct Case {
    const char* path;
    Result result;
  } cases[] = {{"/broken", Result::ConnectionError}, {"/gone", Result::ProtocolError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = WebRequest::Download(url(c.path), target);
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->result(), c.result) << r->error();
    EXPECT_FALSE(r->error().empty());
    // An empty folder means neither target nor part remains, which also gives the next case a
    // fresh start.
    EXPECT_TRUE(Names(folder.path()).empty());
  }
  // A failed download over an existing file leaves it as it was.
  folder.Write("creative.png", "old");
  auto r = WebRequest::Download(url("/broken"), target);
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(r->result(), Result::ConnectionError);
  EXPECT_EQ(engine::Files::ReadAll(target), "old");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"creative.png"});
}

// A bound below the reply's size abandons it, whether the reply announces its size or not;
// at the size itself it passes.
TEST_F(WebDownloadTest, DownloadsPastTheirBoundAreAbandoned) {
  // The bound is inclusive: 307200 bytes pass a bound of 307200 and fail one of 307199. "/gated"
  // can be judged by its announced length, "/chunked" only by counting what arrives.
  const std::int64_t size = static_cast<std::int64_t>(payload.size());
  struct Case {
    const char* path;
    std::int64_t bound;
    Result result;
  } cases[] = {{"/gated", size - 1, Result::DataProcessingError},
               {"/chunked", size - 1, Result::DataProcessingError},
               {"/chunked", size, Result::Success}};
  // Once open the gate stays open, so "/gated" sends both halves without waiting.
  gate.Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.bound));
    std::filesystem::remove(target);
    auto r = WebRequest::Download(url(c.path), target, c.bound);
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->result(), c.result) << r->error();
    if (c.result == Result::Success) {
      EXPECT_EQ(engine::Files::ReadAll(target), payload);
    } else {
      EXPECT_NE(r->error().find("larger than"), std::string::npos) << r->error();
      EXPECT_TRUE(Names(folder.path()).empty());
    }
  }
}

// Found on the file thread, so told on a later frame like any other end.
TEST_F(WebDownloadTest, UnwritableTargetIsADataProcessingError) {
  auto r = WebRequest::Download(url("/gated"), folder.file("no-such-folder/creative.png"));
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(r->result(), Result::DataProcessingError);
  EXPECT_NE(r->error().find("No such file or directory"), std::string::npos) << r->error();
  EXPECT_EQ(web().activeCount(), 0u);
  EXPECT_TRUE(Names(folder.path()).empty());
}

// The result is there at once; the partial file goes on the file thread (before the
// world is gone when the world ends), and the file it would have replaced stays.
TEST_F(WebDownloadTest, EndingARunningDownloadCancelsItAtOnce) {
  struct Case {
    const char* how;
    std::function<void(std::shared_ptr<WebRequest>&)> end;
    const char* error;  // the request's own error text, when one is kept
  } cases[] = {
      {"Release", [](std::shared_ptr<WebRequest>& r) { r->Release(); }, "cancelled"},
      {"last handle dropped", [](std::shared_ptr<WebRequest>& r) { r.reset(); }, nullptr},
      {"world ends", [this](std::shared_ptr<WebRequest>&) { world.reset(); }, "cancelled: the world ended"},
  };
  folder.Write("creative.png", "old");
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto r = WebRequest::Download(url("/gated"), target);
    ASSERT_TRUE(PumpUntil([&] { return PartBytes() >= payload.size() / 2; }));
    c.end(r);
    if (world) {
      EXPECT_EQ(web().activeCount(), 0u);
    }
    if (c.error) {
      EXPECT_EQ(r->result(), Result::ConnectionError);
      EXPECT_EQ(r->error(), c.error);
    }
    if (world) {
      EXPECT_TRUE(PumpUntil([&] { return Names(folder.path()).size() == 1; }));
    }
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"creative.png"});
    EXPECT_EQ(engine::Files::ReadAll(target), "old");
  }
}

// A crash mid-download leaves "<file>.part-XXXXXX"; the next download of that file clears
// such leftovers, and only those: other names and a running download's own part stay.
TEST_F(WebDownloadTest, TheNextDownloadOfAFileRemovesItsLeftoverParts) {
  // Of the planted names only this one fits in every way: this target's prefix, six characters at
  // the end, and a regular file. The others each miss one point: eight characters, another target,
  // a directory, a symbolic link.
  folder.Write("creative.png.part-a1B2c3", "left by a crash");
  folder.Write("creative.png.part-toolong7", "not ours");
  folder.Write("other.png.part-a1B2c3", "another file's");
  std::filesystem::create_directory(folder.file("creative.png.part-dirdir"));
  std::filesystem::create_symlink(folder.file("other.png.part-a1B2c3"), folder.file("creative.png.part-linkln"));
  const std::set<std::string> planted{"creative.png.part-a1B2c3", "creative.png.part-toolong7", "creative.png.part-dirdir",
                                      "creative.png.part-linkln"};
  // The running download's own part: the one name of the pattern that was not planted.
  auto runningPart = [&] {
    for (const auto& name : Names(folder.path()))
      if (name.rfind("creative.png.part-", 0) == 0 && planted.count(name) == 0) return name;
    return std::string();
  };
  auto running = WebRequest::Download(url("/gated"), target);
  ASSERT_TRUE(PumpUntil([&] {
    const std::string part = runningPart();
    return !part.empty() && std::filesystem::file_size(folder.file(part)) >= payload.size() / 2;
  }));
  // The name is kept so that later checks look for this very file, not just some part file.
  const std::string part = runningPart();
  EXPECT_FALSE(std::filesystem::exists(folder.file("creative.png.part-a1B2c3")));

  // A second download of the same file while the first runs keeps the first one's part.
  auto second = WebRequest::Download(url("/gone"), target);
  // The second download ends with 404 while the first is still held at the gate, so its start and
  // its clean-up have both passed over the first one's part.
  ASSERT_TRUE(Finish(*second));
  EXPECT_TRUE(std::filesystem::exists(folder.file(part)));
  gate.Open();
  ASSERT_TRUE(Finish(*running));
  EXPECT_EQ(running->result(), Result::Success) << running->error();
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"creative.png", "creative.png.part-dirdir",
                                                            "creative.png.part-linkln", "creative.png.part-toolong7",
                                                            "other.png.part-a1B2c3"}));
}

}  // namespace
