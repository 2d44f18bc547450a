// server-load: N clients, each on a kept-alive connection, ask a product server for what a
// starting game asks (project record, placements, cross-promotion catalogue, creatives) and
// upload analytics batches, for a given time. Prints one JSON object: per endpoint the
// requests, failures, requests per second, p50 and p99 in ms; every failure's time (Unix ms);
// and the analytics events delivered. A batch is sent again (same batch id) until the server
// takes it, so every event is delivered exactly once whatever fails on the way.
//   server-load --url http://127.0.0.1:PORT --project N --signature-file FILE [--clients 200] [--seconds 60]
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Endpoint {
  const char* name;
  int weight;
};
// A start of the game asks for these in about these proportions.
const Endpoint kEndpoints[] = {{"project record", 4}, {"placements", 4}, {"catalogue", 2}, {"creative icon", 2},
                               {"creative video", 1}, {"analytics batch", 2}};
constexpr int kKinds = 6;

struct Tally {
  std::vector<double> ms;
  long long failures = 0;
};

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Events(int n, long long ts) {
  std::string lines;
  for (int i = 0; i < n; ++i)
    lines += "{\"ts\":" + std::to_string(ts) + ",\"event\":\"progression\",\"status\":\"" +
             (i % 3 == 0 ? "start" : i % 3 == 1 ? "complete" : "fail") + "\",\"progression\":[\"" +
             std::to_string(1 + i % 10) + "\"]}\n";
  return lines;
}

} // namespace

int main(int argc, char** argv) {
  std::string url, signatureFile;
  long long project = -1;
  int clients = 200, seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--url") url = v;
    else if (a == "--project") project = std::stoll(v);
    else if (a == "--signature-file") signatureFile = v;
    else if (a == "--clients") clients = std::stoi(v);
    else if (a == "--seconds") seconds = std::stoi(v);
  }
  std::string signature;
  std::ifstream(signatureFile) >> signature;
  if (url.empty() || project < 0 || signature.empty()) {
    std::fprintf(stderr, "usage: server-load --url URL --project N --signature-file FILE [--clients N] [--seconds N]\n");
    return 2;
  }
  constexpr int kEventsPerBatch = 10;
  std::mutex mutex;
  std::vector<Tally> tallies(kKinds);
  std::vector<long long> failureTimes;
  std::atomic<long long> delivered{0};
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  const auto start = Clock::now();
  const std::string id = std::to_string(project);
  const httplib::Params record{{"ProjectId", id}, {"Signature", signature}, {"Version", "0.1.0"}, {"Platform", "Google"}};
  const httplib::Params placements{{"ProjectId", id}, {"Signature", signature}, {"Platform", "Google"}};
  const httplib::Params catalogue{{"ProjectId", id},  {"Signature", signature}, {"Platform", "Google"},
                                  {"Brand", "Strevon"}, {"Category", "Arcade"}};
  std::random_device rd;
  const std::string run = std::to_string(rd()) + std::to_string(rd());

  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client(url);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_connection_timeout(5);
      client.set_read_timeout(15);
      std::mt19937 pick(static_cast<unsigned>(c) * 7919u + 1);
      int total = 0;
      for (const auto& e : kEndpoints) total += e.weight;
      std::vector<Tally> mine(kKinds);
      std::vector<long long> myFailures;
      long long batch = 0;
      bool batchPending = false;
      while (Clock::now() < end) {
        int r = static_cast<int>(pick() % static_cast<unsigned>(total)), kind = 0;
        while (r >= kEndpoints[kind].weight) r -= kEndpoints[kind++].weight;
        if (batchPending) kind = 5; // a batch not yet taken goes again first
        const auto t0 = Clock::now();
        bool ok = false;
        switch (kind) {
        case 0: {
          auto res = client.Post("/lud/fetchproject.php", record);
          ok = res && res->status == 200 && !res->body.empty() && res->body.front() == '{';
          break;
        }
        case 1: {
          auto res = client.Post("/lud/fetchadplacements.php", placements);
          ok = res && res->status == 200 && res->body.rfind("{\"Data\"", 0) == 0;
          break;
        }
        case 2: {
          auto res = client.Post("/tolvarads/scripts/fetchcpproject.php", catalogue);
          ok = res && res->status == 200 && res->body.rfind("{\"Data\"", 0) == 0;
          break;
        }
        case 3: {
          auto res = client.Get("/tolvarads/ads/201/icon.png");
          ok = res && res->status == 200 && res->body.size() > 100;
          break;
        }
        case 4: {
          auto res = client.Get("/tolvarads/ads/204/interstitial_video.mp4");
          ok = res && res->status == 200 && res->body.size() > 100000;
          break;
        }
        default: {
          if (!batchPending) ++batch;
          const std::string path = "/analytics/batch?ProjectId=" + id + "&BatchId=" + run + "-" + std::to_string(c) +
                                   "-" + std::to_string(batch);
          auto res = client.Post(path.c_str(), httplib::Headers{{"Signature", signature}},
                                 Events(kEventsPerBatch, 1766598313 + batch), "application/x-ndjson");
          ok = res && res->status == 200 && res->body.rfind("OK", 0) == 0;
          batchPending = !ok;
          if (ok) delivered += kEventsPerBatch;
          break;
        }
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ok) mine[static_cast<size_t>(kind)].ms.push_back(ms);
        else {
          ++mine[static_cast<size_t>(kind)].failures;
          myFailures.push_back(NowMs());
        }
      }
      // A batch still pending at the end is sent until taken, so no event is left behind.
      for (int tries = 0; batchPending && tries < 100; ++tries) {
        const std::string path = "/analytics/batch?ProjectId=" + id + "&BatchId=" + run + "-" + std::to_string(c) +
                                 "-" + std::to_string(batch);
        auto res = client.Post(path.c_str(), httplib::Headers{{"Signature", signature}},
                               Events(kEventsPerBatch, 1766598313 + batch), "application/x-ndjson");
        if (res && res->status == 200 && res->body.rfind("OK", 0) == 0) {
          batchPending = false;
          delivered += kEventsPerBatch;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }
      std::lock_guard lock(mutex);
      for (int k = 0; k < kKinds; ++k) {
        auto& t = tallies[static_cast<size_t>(k)];
        t.ms.insert(t.ms.end(), mine[static_cast<size_t>(k)].ms.begin(), mine[static_cast<size_t>(k)].ms.end());
        t.failures += mine[static_cast<size_t>(k)].failures;
      }
      failureTimes.insert(failureTimes.end(), myFailures.begin(), myFailures.end());
    });
  }
  for (auto& t : threads) t.join();
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  nlohmann::ordered_json out;
  out["seconds"] = took;
  out["clients"] = clients;
  out["endpoints"] = nlohmann::ordered_json::array();
  for (int k = 0; k < kKinds; ++k) {
    auto& t = tallies[static_cast<size_t>(k)];
    std::sort(t.ms.begin(), t.ms.end());
    auto at = [&](double q) { return t.ms.empty() ? 0.0 : t.ms[static_cast<size_t>(q * static_cast<double>(t.ms.size() - 1))]; };
    out["endpoints"].push_back({{"name", kEndpoints[k].name}, {"requests", t.ms.size()}, {"failures", t.failures},
                                {"rps", static_cast<double>(t.ms.size()) / took}, {"p50_ms", at(0.5)},
                                {"p99_ms", at(0.99)}});
  }
  std::sort(failureTimes.begin(), failureTimes.end());
  out["failure_times_ms"] = failureTimes;
  out["events_delivered"] = delivered.load();
  std::printf("%s\n", out.dump().c_str());
  return 0;
}
