// Product server load: 1,000 project-record requests from 50 concurrent clients, each client
// keeping its own connection. Figures: throughput (requests/s) and p99 latency, each beside
// the same load against a bare cpp-httplib handler that returns a constant record
// (BM_BareHttplibRecords), measured in the same run; scripts/bench.sh prints the ratios.
#include <benchmark/benchmark.h>

#include "Seed.h"

#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kRequests = 1000;
constexpr int kClients = 50;
constexpr const char* kSignature = "bench-owner-signature-0123456789abcdefghij";
constexpr const char* kRecord =
    R"({"TestAds":true,"ShowAds":true,"ShowCrossPromo":true,"EnableLog":true,"CampaignType":0,"CampaignOverride":3})";

// The seeded server in a temporary folder, started once for the whole run.
class SpawnedServer {
public:
  SpawnedServer() {
    char tmpl[] = "/tmp/trooper-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::ofstream(dir_ + "/settings.json") << R"({"ProjectID": 101, "UserSignature": ")" << kSignature << "\"}";
    productserver::Seed({dir_ + "/db", {}, dir_ + "/settings.json", std::nullopt, {}});
    std::vector<std::string> args{PRODUCT_SERVER_EXE, "--port", "0", "--quiet", "--db", dir_ + "/db"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string line;
    char c = 0;
    pollfd p{out[0], POLLIN, 0};
    while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    const auto colon = line.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
  }
  ~SpawnedServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  int port() const { return port_; }

private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The reference: the same HTTP library and pool size, a handler with nothing behind it.
class BareServer {
public:
  BareServer() {
    http_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive_max_count(1000);
    http_.Post("/lud/fetchproject.php", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kRecord, "text/plain; charset=utf-8");
    });
    http_.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    port_ = http_.bind_to_any_port("127.0.0.1");
    // The socket listens from the bind on; early connections wait in its backlog.
    thread_ = std::thread([this] { http_.listen_after_bind(); });
  }
  ~BareServer() {
    http_.stop();
    thread_.join();
  }
  int port() const { return port_; }

private:
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
};

// One round: kClients threads share kRequests requests, each over its client's connection.
// Returns false if any failed.
bool Round(std::vector<std::unique_ptr<httplib::Client>>& connections, std::vector<double>& latenciesUs,
           double& seconds) {
  std::vector<std::vector<double>> per(kClients);
  std::vector<int> failures(kClients, 0);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t) {
    clients.emplace_back([&, t] {
      httplib::Client& c = *connections[static_cast<size_t>(t)];
      const httplib::Params params{{"ProjectId", "101"}, {"Signature", kSignature}, {"Version", "0.1.0"},
                                   {"Platform", "Google"}};
      for (int i = t; i < kRequests; i += kClients) {
        const auto t0 = std::chrono::steady_clock::now();
        auto res = c.Post("/lud/fetchproject.php", params);
        const auto t1 = std::chrono::steady_clock::now();
        if (!res || res->status != 200 || res->body != kRecord) {
          if (failures[t]++ == 0) std::fprintf(stderr, "request %d failed: %s\n", i,
                       res ? std::to_string(res->status).c_str() : httplib::to_string(res.error()).c_str());
        }
        per[t].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
    });
  }
  for (auto& c : clients) c.join();
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (auto& p : per) latenciesUs.insert(latenciesUs.end(), p.begin(), p.end());
  return std::all_of(failures.begin(), failures.end(), [](int f) { return f == 0; });
}

void RunLoad(benchmark::State& state, int port) {
  if (port == 0) {
    state.SkipWithError("the server did not start");
    return;
  }
  // The clients connect once, outside the timing: the library's listen backlog of 5 would
  // otherwise turn the burst of 50 connects into SYN retransmits of a second each.
  std::vector<std::unique_ptr<httplib::Client>> connections;
  for (int t = 0; t < kClients; ++t) {
    connections.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
    connections.back()->set_keep_alive(true);
    connections.back()->set_tcp_nodelay(true);
  }
  for (auto& c : connections) {
    if (!c->Get("/probe")) {
      state.SkipWithError("cannot connect");
      return;
    }
  }
  std::vector<double> latencies;
  double total = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!Round(connections, latencies, seconds)) {
      state.SkipWithError("a request failed or got the wrong reply");
      return;
    }
    total += seconds;
    state.SetIterationTime(seconds);
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["req_per_s"] = static_cast<double>(latencies.size()) / total;
  state.counters["p99_us"] = latencies[static_cast<size_t>(0.99 * static_cast<double>(latencies.size() - 1))];
  state.counters["median_us"] = latencies[latencies.size() / 2];
}

void BM_ProductServerRecords(benchmark::State& state) {
  static SpawnedServer server;
  RunLoad(state, server.port());
}
BENCHMARK(BM_ProductServerRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BareHttplibRecords(benchmark::State& state) {
  static BareServer server;
  RunLoad(state, server.port());
}
BENCHMARK(BM_BareHttplibRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
