// Product server creatives and slow clients.
// BM_ProductServerVideo / BM_NginxVideo: 8 clients download the generated interstitial clip
// over kept-alive connections, from the product server and from Debian's nginx serving the
// same folder with sendfile, in the same run; figure: MB/s each (scripts/bench.sh: the ratio).
// BM_ProductServerRecordsSlowClients / BM_ProductServerRecordsQuiet: a real client's project
// record requests while 200 connections dawdle inside their requests, beside the same requests
// with no one dawdling; figure: p99 latency each.
#include <benchmark/benchmark.h>

#include "Seed.h"
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr const char* kSignature = "bench-owner-signature-0123456789abcdefghij";
constexpr const char* kClip = "204/interstitial_video.mp4";
constexpr int kDownloaders = 8;
constexpr int kDownloadsEach = 25;

std::string MakeDir() {
  char tmpl[] = "/tmp/trooper-bench-XXXXXX";
  const char* made = mkdtemp(tmpl);
  return made ? made : "/tmp";
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  return fd;
}

// One kept-alive GET: the body is read into a scratch buffer and dropped; its size, or -1.
long long Download(int fd, const std::string& request, std::vector<char>& scratch) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return -1;
  std::string head;
  char c;
  while (head.size() < 8192 && head.find("\r\n\r\n") == std::string::npos) {
    if (::recv(fd, &c, 1, 0) != 1) return -1;
    head.push_back(c);
  }
  if (head.rfind("HTTP/1.1 200", 0) != 0) return -1;
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const auto at = lower.find("content-length:");
  if (at == std::string::npos) return -1;
  long long left = std::atoll(head.c_str() + at + 15);
  const long long size = left;
  while (left > 0) {
    const ssize_t n = ::recv(fd, scratch.data(), std::min<long long>(left, static_cast<long long>(scratch.size())), 0);
    if (n <= 0) return -1;
    left -= n;
  }
  return size;
}

// MB/s of kDownloaders clients each downloading `path` kDownloadsEach times.
void RunDownloads(benchmark::State& state, int port, const std::string& path) {
  if (port <= 0) {
    state.SkipWithError("the server did not start");
    return;
  }
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  double bytes = 0, seconds = 0;
  for (auto _ : state) {
    std::atomic<long long> total{0};
    std::atomic<bool> failed{false};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < kDownloaders; ++t)
      clients.emplace_back([&] {
        std::vector<char> scratch(1 << 20);
        const int fd = Connect(port);
        for (int i = 0; i < kDownloadsEach && fd >= 0; ++i) {
          const long long n = Download(fd, request, scratch);
          if (n < 0) {
            failed = true;
            break;
          }
          total += n;
        }
        if (fd < 0) failed = true;
        else ::close(fd);
      });
    for (auto& c : clients) c.join();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed) {
      state.SkipWithError("a download failed");
      return;
    }
    state.SetIterationTime(s);
    bytes += static_cast<double>(total);
    seconds += s;
  }
  state.counters["mb_per_s"] = bytes / seconds / 1e6;
}

// A seeded folder with the demo clips among its creatives, served by the product server.
struct Creatives {
  Creatives() : dir(MakeDir()) {
    std::ofstream(dir + "/settings.json") << R"({"ProjectID": 101, "UserSignature": ")" << kSignature << "\"}";
    productserver::SeedOptions o;
    o.dbPath = dir + "/db";
    o.creativesDir = dir + "/creatives";
    o.settingsFile = dir + "/settings.json";
    o.videosDir = fs::path(PRODUCT_SERVER_EXE).parent_path().parent_path() / "assets" / "Videos";
    try {
      productserver::Seed(o);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "seed: %s\n", e.what());
    }
  }
  ~Creatives() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

Creatives& Folder() {
  static Creatives folder;
  return folder;
}

void BM_ProductServerVideo(benchmark::State& state) {
  static productserver::ServerProcess server({"--quiet", "--db", Folder().dir + "/db", "--creatives",
                                              Folder().dir + "/creatives"},
                                             Folder().dir + "/server.log");
  RunDownloads(state, server.port(), std::string("/tolvarads/ads/") + kClip);
}
BENCHMARK(BM_ProductServerVideo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Debian's nginx on the same folder, as a distribution ships it for static files: sendfile,
// four workers, no access log.
class Nginx {
public:
  Nginx() {
    port_ = productserver::FreeLoopbackPort();
    const std::string d = Folder().dir + "/nginx";
    fs::create_directories(d + "/tmp");
    std::ofstream(d + "/nginx.conf")
        << "user root; worker_processes 4; daemon off; pid " << d << "/nginx.pid; error_log " << d
        << "/error.log;\nevents { worker_connections 1024; }\nhttp { access_log off; sendfile on; tcp_nopush on;"
        << " keepalive_requests 100000; client_body_temp_path " << d << "/tmp; proxy_temp_path " << d
        << "/tmp; fastcgi_temp_path " << d << "/tmp; uwsgi_temp_path " << d << "/tmp; scgi_temp_path " << d
        << "/tmp;\n server { listen 127.0.0.1:" << port_ << "; location /tolvarads/ads/ { alias "
        << Folder().dir << "/creatives/; } } }\n";
    pid_ = fork();
    if (pid_ == 0) {
      execlp("nginx", "nginx", "-p", d.c_str(), "-c", (d + "/nginx.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
      const int fd = Connect(port_);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    port_ = -1;
  }
  ~Nginx() {
    if (pid_ > 0) {
      kill(pid_, SIGQUIT);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  int port() const { return port_; }

private:
  pid_t pid_ = -1;
  int port_ = -1;
};

void BM_NginxVideo(benchmark::State& state) {
  static Nginx nginx;
  RunDownloads(state, nginx.port(), std::string("/tolvarads/ads/") + kClip);
}
BENCHMARK(BM_NginxVideo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// p99 of 200 sequential project-record requests over one kept-alive connection, with
// `dawdlers` connections sitting inside a half-sent request meanwhile.
void RunRecordsBeside(benchmark::State& state, int dawdlers) {
  static productserver::ServerProcess server({"--quiet", "--db", Folder().dir + "/db"}, Folder().dir + "/records.log");
  if (server.port() == 0) {
    state.SkipWithError("the server did not start");
    return;
  }
  std::vector<int> slow;
  for (int i = 0; i < dawdlers; ++i) {
    const int fd = Connect(server.port());
    const std::string part = i % 2 ? "POST /lud/fetchproject.php HTTP/1.1\r\nHost: x\r\n"
                                   : "POST /lud/fetchproject.php HTTP/1.1\r\nContent-Length: 500\r\n\r\nProjectId=1";
    if (fd >= 0) ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Params params{{"ProjectId", "101"}, {"Signature", kSignature}, {"Version", "0.1.0"},
                               {"Platform", "Google"}};
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      auto res = client.Post("/lud/fetchproject.php", params);
      if (!res || res->status != 200) {
        state.SkipWithError("a request failed");
        break;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  for (int fd : slow)
    if (fd >= 0) ::close(fd);
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms[static_cast<size_t>(0.99 * static_cast<double>(ms.size() - 1))];
}

void BM_ProductServerRecordsSlowClients(benchmark::State& state) { RunRecordsBeside(state, 200); }
BENCHMARK(BM_ProductServerRecordsSlowClients)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ProductServerRecordsQuiet(benchmark::State& state) { RunRecordsBeside(state, 0); }
BENCHMARK(BM_ProductServerRecordsQuiet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
