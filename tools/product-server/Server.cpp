#include "Server.h"

#include "Analytics.h"
#include "CreativePath.h"
#include "storage/Database.h"
#include "Replies.h"
#include "admin/Admin.h"
#include "http/FrontedHttp.h"
#include "http/OpenFile.h"
#include "storage/ReplyCache.h"

#include <httplib.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <map>
#include <fstream>
#include <iterator>

namespace productserver {

namespace {

using ReplyFn = std::string (*)(Database&, const Fields&);

// Connections are per worker thread: SQLite connections must not be shared without its mutex.
Database& ThreadDatabase(const std::string& path) {
  thread_local std::unique_ptr<Database> db;
  if (!db) db = OpenDatabase(path, Database::Mode::ReadWrite);
  return *db;
}

std::string ContentTypeOf(const std::filesystem::path& file) {
  const auto ext = file.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".webm") return "video/webm";
  return "application/octet-stream";
}

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kCreativesPrefix = "/tolvarads/ads/";

} // namespace

namespace {
FrontLimits LimitsOf(const ServerConfig& config) {
  FrontLimits limits;
  limits.headers = config.headerDeadline;
  limits.body = config.bodyDeadline;
  limits.workers = config.threads;
  limits.framing.payloadMax = config.payloadMax;
  return limits;
}
} // namespace

ProductServer::ProductServer(ServerConfig config)
    : config_(std::move(config)),
      cache_(std::make_unique<ReplyCache>(config_.cacheTtl, [] { return std::chrono::steady_clock::now(); })) {
  const bool quiet = config_.quiet;
  http_ = std::make_unique<FrontedHttp>(LimitsOf(config_), [quiet](int status, const char* reason) {
    if (!quiet) std::fprintf(stderr, "refused a request: %d %s\n", status, reason);
  });
  // Small replies: without no-delay, the header and body writes meet delayed acknowledgements.
  http_->set_tcp_nodelay(true);
  // The game's browser build runs on a page of another origin: every reply is public data
  // read without credentials, so any page may read it (and a preflight is answered).
  http_->set_default_headers({{"Access-Control-Allow-Origin", "*"},
                              {"Cross-Origin-Resource-Policy", "cross-origin"}});
  http_->Options(".*", [](const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Content-Type, Range");
    res.set_header("Access-Control-Max-Age", "600");
  });
  if (!config_.quiet) {
    // Method, path and status only: the form fields carry the signature and are never written.
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
  }
  http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "product-server: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), what.c_str());
    res.status = 500;
    res.set_content("Sorry, the server failed", kText);
  });
  // Creatives answer their ranges themselves (one range, checked against the file's size and
  // version); the library's own handling would apply them a second time.
  http_->SetPrepare([](httplib::Request& req) {
    if (req.path.rfind(kCreativesPrefix, 0) == 0) req.ranges.clear();
  });
  script_ = std::make_shared<const Script>(config_.script);
  if (!config_.requestLogPath.empty()) {
    request_log_ = std::make_unique<RequestLog>(config_.requestLogPath);
    if (!request_log_->ok())
      std::fprintf(stderr, "product-server: cannot open the request log %s\n", config_.requestLogPath.c_str());
  }
  Route();
}

ProductServer::~ProductServer() = default;

// The returned pointer keeps a script alive for the request using it, even when another thread
// swaps in a newer one.
std::shared_ptr<const Script> ProductServer::CurrentScript() {
  std::lock_guard lock(script_mutex_);
  if (config_.scriptPath.empty()) return script_;
  struct stat st {};
  // A failed stat leaves the fields at -1, which equals the initial script_stamp_: a file missing
  // from the start causes no load, and the configured script stays.
  FileStamp stamp;
  if (::stat(config_.scriptPath.c_str(), &st) == 0)
    stamp = {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
             static_cast<long long>(st.st_size), static_cast<long long>(st.st_ino)};
  if (stamp == script_stamp_) return script_;
  // Stored before the load, so a broken file is tried and reported once per change and not on
  // every request.
  script_stamp_ = stamp;
  try {
    script_ = std::make_shared<const Script>(LoadScript(config_.scriptPath));
  } catch (const std::exception& e) {
    // A test that writes a broken script gets told; the replies in force stay.
    std::fprintf(stderr, "product-server: %s (keeping the previous script)\n", e.what());
  }
  return script_;
}

void ProductServer::Hang() {
  std::unique_lock lock(mutex_);
  stopping_cv_.wait(lock, [this] { return stopping_; });
}

bool ProductServer::AnswerCanned(const httplib::Request& req, httplib::Response& res) {
  const std::shared_ptr<const Script> script = CurrentScript();
  auto it = script->find(req.path);
  if (it == script->end()) return false;
  const CannedReply& canned = it->second;
  // The kinds are tried in a fixed order: hang, redirect, announce, bytes, plain body.
  if (canned.hang) {
    Hang();
    res.status = 503;
    return true;
  }
  if (!canned.redirect.empty()) {
    res.set_redirect(canned.redirect, canned.status);
    return true;
  }
  res.status = canned.status;
  // announce is the declared length. With 100 announced and a 10-byte body, the call at offset 0
  // writes 10 bytes and the next, at offset 10, returns false. The body is captured by value
  // because the provider runs after this method has returned.
  if (canned.announce > 0) {
    const std::string body = canned.body;
    // The provider fails after the body: the library then drops the connection mid-reply.
    res.set_content_provider(canned.announce, canned.contentType,
                             [body](size_t offset, size_t, httplib::DataSink& sink) {
                               return offset == 0 && sink.write(body.data(), body.size());
                             });
  } else if (canned.bytes > 0) {
    const std::string unit = canned.repeat;
    res.set_content_provider(canned.bytes, canned.contentType,
                             [unit](size_t offset, size_t length, httplib::DataSink& sink) {
                               std::string chunk;
                               chunk.reserve(length);
                               // One call writes at most 65536 bytes and the library asks again
                               // from the new offset. Indexing by the absolute offset keeps the
                               // pattern unbroken: with unit "abc" the second chunk starts at
                               // 65536 % 3 = 1, the letter b.
                               for (size_t i = 0; i < length && i < 65536; ++i)
                                 chunk.push_back(unit[(offset + i) % unit.size()]);
                               return sink.write(chunk.data(), chunk.size());
                             });
  } else {
    res.set_content(canned.body, canned.contentType);
  }
  return true;
}

void ProductServer::Route() {
  // The dashboard's routes come first: its forms carry a password and never reach the journal.
  if (!config_.adminCredentialsPath.empty()) {
    const std::string path = config_.dbPath;
    RegisterAdmin(*http_, ReadAdminCredentials(config_.adminCredentialsPath), [path]() -> Database& {
      return ThreadDatabase(path);
    });
  }
  // Every request passes through one handler per method, after its body has been read, so
  // the journal sees the form fields and a canned reply wins over everything on its path.
  http_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (request_log_) request_log_->Write(req.method, req.path, req.body);
    if (AnswerCanned(req, res)) return;
    static const std::map<std::string, ReplyFn> forms = {
        {"/lud/fetchproject.php", &ProjectRecordReply},
        {"/lud/fetchadplacements.php", &PlacementsReply},
        {"/vt/fetchServerAdIds.php", &MediationIdsReply},
        {"/tolvarads/scripts/fetchcpproject.php", &CrossPromoProjectsReply},
        {"/tolvarads/scripts/fetchcpadurl.php", &CrossPromoLinksReply},
    };
    if (req.path == "/analytics/batch" || req.path == "/analytics/summary") {
      Database& db = ThreadDatabase(config_.dbPath);
      // A batch is its JSON lines as the body; the project and batch ids ride in the query and
      // the signature in a header (a form would be bounded at 8 KiB by the HTTP library).
      Fields fields = req.params;
      if (req.has_header("Signature")) fields.emplace("Signature", req.get_header_value("Signature"));
      if (req.path == "/analytics/batch" && !req.is_multipart_form_data()) fields.emplace("Events", req.body);
      const BatchReply reply = req.path == "/analytics/batch"
                                   ? StoreAnalyticsBatch(db, fields, static_cast<long long>(std::time(nullptr)))
                                   : AnalyticsSummaryReply(db, fields);
      res.status = reply.status;
      res.set_content(reply.text, reply.text.front() == '{' ? "application/json" : kText);
      return;
    }
    auto form = forms.find(req.path);
    if (form == forms.end()) {
      res.status = 404;
      res.set_content("Not found", kText);
      return;
    }
    Database& db = ThreadDatabase(config_.dbPath);
    if (form->second == &ProjectRecordReply || form->second == &PlacementsReply) {
      const auto project = req.params.find("ProjectId");
      const long long id = project == req.params.end() ? -1 : std::atoll(project->second.c_str());
      std::string key = req.path;
      for (const auto& [k, v] : req.params) key += "\n" + k + "=" + v;
      res.set_content(cache_->Get(
                          db, id, key, [&] { return form->second(db, req.params); },
                          [](const std::string& reply) { return !reply.empty() && reply.front() == '{'; }),
                      kText);
      return;
    }
    res.set_content(form->second(db, req.params), kText);
  });

  http_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (request_log_) request_log_->Write(req.method, req.path, "");
    if (AnswerCanned(req, res)) return;
    static const std::string kCreatives = kCreativesPrefix;
    if (req.path.size() > kCreatives.size() && req.path.compare(0, kCreatives.size(), kCreatives) == 0) {
      ServeCreative(req.path.substr(kCreatives.size()), req, res);
    } else if (req.path == "/getconfig/pubvendors" || req.path == "/region") {  // "/region": older data's address
      res.set_content(config_.eea ? R"({"is_request_in_eea_or_unknown": true})"
                                  : R"({"is_request_in_eea_or_unknown": false})",
                      "application/json");
    } else if (req.path == "/probe") {
      res.set_content("ok", kText);
    } else {
      res.status = 404;
      res.set_content("Not found", kText);
    }
  });
}

void ProductServer::ServeCreative(const std::string& link, const httplib::Request& req, httplib::Response& res) {
  const auto file = ResolveCreative(config_.creativesDir, link);
  auto opened = file ? OpenFile::Open(*file) : nullptr;
  if (!opened) {
    res.status = 404;
    res.set_content("Not found", kText);
    return;
  }
  const std::string tag = opened->ETag();
  res.set_header("ETag", tag);
  res.set_header("Last-Modified", HttpDate(opened->ModifiedSeconds()));
  res.set_header("Accept-Ranges", "bytes");
  if (NotModified(req, tag, opened->ModifiedSeconds())) {
    res.status = 304;
    return;
  }
  const std::size_t size = opened->size();
  std::size_t first = 0, count = size;
  if (req.has_header("Range") && !RangeIsStale(req, tag, opened->ModifiedSeconds())) {
    const ByteRange range = ParseByteRange(req.get_header_value("Range"), size);
    if (range.state == ByteRange::State::Unsatisfiable) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
    if (range.state == ByteRange::State::Range) {
      first = range.first;
      count = range.last - range.first + 1;
      res.status = 206;
      res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
                                          std::to_string(size));
    }
  }
  if (count == 0) {
    res.set_content("", ContentTypeOf(*file));
    return;
  }
  // The bytes go from the page cache to the socket without a copy of ours; the file stays open
  // for as long as the reply lasts, so a replaced file does not cut it.
  res.set_content_provider(
      count, ContentTypeOf(*file),
      [opened, first, count](size_t offset, size_t length, httplib::DataSink& sink) {
        static const char kSent[kCreativeWriteChunk] = {};
        thread_local std::vector<char> scratch;
        if (offset >= count) return false;
        const size_t n = std::min({length, count - offset, kCreativeWriteChunk});
        if (FrontedHttp::SendFile(opened->fd(), static_cast<long long>(first + offset), n)) return sink.write(kSent, n);
        scratch.resize(n);
        return opened->Read(first + offset, n, scratch.data()) && sink.write(scratch.data(), n);
      },
      [opened](bool) {});
}

int ProductServer::Bind(int port) {
  const int bound = port == 0 ? http_->bind_to_any_port("127.0.0.1")
                              : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound > 0) http_->WidenBacklog();
  return bound;
}

bool ProductServer::Serve() { return http_->listen_after_bind(); }

bool ProductServer::WaitUntilRunning() const {
  for (int i = 0; i < 10000; ++i) {
    if (http_->is_running()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void ProductServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_cv_.notify_all();
  http_->stop();
  http_->StopFront();
}

} // namespace productserver
