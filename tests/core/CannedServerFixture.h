// The reference product server on 127.0.0.1, seeded with the demo data and told what each
// path answers through its canned-replies script; the requests it saw (form fields in the
// order they were sent) come from its request journal. A world fixture pumps frames until
// the game's requests are answered.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "RequestLog.h"
#include "ServerProcess.h"
#include "engine/WorldFixture.h"
#include "web/WebSystem.h"

namespace testing_support {

class CannedServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    // The server journals the signature's SHA-256 digest, never the signature: compare
    // with SignatureAsJournaled().
    std::vector<std::pair<std::string, std::string>> fields;
  };

  CannedServer() {
    WriteScript();
    productserver::RunToEnd({"seed", "--db", dir_.file("demo.db")}, dir_.file("seed.log"));
    process_ = std::make_unique<productserver::ServerProcess>(
        std::vector<std::string>{"--db", dir_.file("demo.db"), "--creatives", dir_.file("creatives"), "--script",
                                 dir_.file("script.json"), "--request-log", dir_.file("requests.jsonl")},
        dir_.file("server.log"));
  }

  // Empty when the server did not come up (the test then fails on its first request).
  std::string url() const { return "http://127.0.0.1:" + std::to_string(process_->port()); }

  // What `path` answers from now on; paths without a reply get the seeded database's answer
  // (or 404 where it has none).
  void Reply(const std::string& path, std::string body, int status = 200) {
    script_[path] = {{"body_file", WriteBody(body)}, {"status", status}};
    WriteScript();
  }
  // A reply of the server's script format, for what a body and a status cannot say: a
  // redirect, a reply that never comes ("hang"), or `bytes` bytes of a repeated text.
  void ReplyScripted(const std::string& path, nlohmann::json entry) {
    script_[path] = std::move(entry);
    WriteScript();
  }
  // `path` announces `announced` bytes, sends `body` and closes the connection.
  void ReplyTruncated(const std::string& path, const std::string& body, size_t announced) {
    ReplyScripted(path,
                  {{"body_file", WriteBody(body)}, {"announce", announced}, {"content_type", "application/octet-stream"}});
  }
  std::vector<Request> requests() const {
    std::vector<Request> out;
    std::ifstream in(dir_.file("requests.jsonl"));
    std::string line;
    while (std::getline(in, line)) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;  // a line the server is still writing
      Request r{j.value("method", ""), j.value("path", ""), {}};
      for (const auto& f : j.value("fields", nlohmann::json::array()))
        r.fields.emplace_back(f.at(0).get<std::string>(), f.at(1).get<std::string>());
      out.push_back(std::move(r));
    }
    return out;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(r.path);
    return out;
  }
  static std::string SignatureAsJournaled(const std::string& signature) { return productserver::Sha256Hex(signature); }

 private:
  // Bodies go to files of their own: a picture's bytes are no JSON text.
  std::string WriteBody(const std::string& bytes) {
    return dir_.Write("bodies/" + std::to_string(bodies_++) + ".bin", bytes);
  }
  // Written aside and renamed, so the server never reads half a script.
  void WriteScript() const {
    const std::string tmp = dir_.file("script.json.tmp");
    std::ofstream(tmp, std::ios::binary | std::ios::trunc) << script_.dump();
    std::filesystem::rename(tmp, dir_.file("script.json"));
  }

  TempDir dir_;
  nlohmann::json script_ = nlohmann::json::object();
  int bodies_ = 0;
  std::unique_ptr<productserver::ServerProcess> process_;
};

class ServerWorldTest : public WorldTest {
 protected:
  // The world, and with it the game's open connections, goes first: the server's stop would
  // otherwise wait out its keep-alive time on them.
  ~ServerWorldTest() override { world.reset(); }

  // Runs frames until `done` holds, waiting for socket activity between them rather than
  // sleeping; false when it still does not after `maxFrames`.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (auto* web = world->GetSystem<web::WebSystem>()) web->WaitForActivity(10);
      Frame();
    }
    return done();
  }
  // Until the server has seen `n` requests and the game has taken the last reply in.
  bool PumpUntilRequests(size_t n) {
    bool seen = PumpUntil([&] { return server.requests().size() >= n; });
    bool idle = PumpUntil([&] {
      auto* web = world->GetSystem<web::WebSystem>();
      return !web || web->activeCount() == 0;
    });
    Frames(2);  // the waiting routine resumes and acts on the reply
    return seen && idle;
  }

  CannedServer server;
};

}  // namespace testing_support
