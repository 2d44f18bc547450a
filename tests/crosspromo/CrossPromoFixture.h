// A world whose cross-promotion component talks to a canned server on loopback: the two
// exchanges answer what the test says, creatives are served by path, and the calendar is a
// manual clock so that cached files age without waiting.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CannedServerFixture.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/TolvarAds.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "mediation/VTSettings.h"
#include "render/ImageCodec.h"

namespace crosspromo_test {

using TolvarInteractive::Shared::AdTypes;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::TolvarAds::AdData;
using TolvarInteractive::TolvarAds::TolvarAds;

inline constexpr const char* kProjectsPath = "/tolvarads/scripts/fetchcpproject.php";
inline constexpr const char* kLinksPath = "/tolvarads/scripts/fetchcpadurl.php";
inline constexpr const char* kSignature = "crosspromo-test-signature-0123456789abc";

// A picture file's bytes: a PNG of the given size and colour.
inline std::string Png(int w = 8, int h = 8, unsigned char shade = 200) {
  render::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w * h * 4), shade);
  auto bytes = render::EncodePng(img);
  return std::string(bytes.begin(), bytes.end());
}

struct Link {
  int project;
  AdTypes type;
  std::string file;
  std::string name = "Game";
  std::string store = "https://play.google.com/store/apps/details?id=com.example.game";
};

// The projects reply: ids under "Id", one message per id unless `messages` says otherwise.
inline std::string ProjectsReply(const std::vector<int>& ids, std::vector<std::pair<int, std::string>> messages = {}) {
  nlohmann::json idList = nlohmann::json::array(), texts = nlohmann::json::array();
  for (int id : ids) idList.push_back({{"Id", id}});
  if (messages.empty())
    for (int id : ids) messages.emplace_back(id, "Play game " + std::to_string(id) + "!");
  for (const auto& [id, text] : messages) texts.push_back({{"Project", id}, {"PromoMessage", text}});
  return nlohmann::json{{"Data", idList}}.dump() + "\n" + nlohmann::json{{"Data", texts}}.dump();
}

inline std::string LinksReply(const std::vector<Link>& links) {
  nlohmann::json data = nlohmann::json::array();
  for (const Link& l : links)
    data.push_back({{"Name", l.name}, {"Project", l.project}, {"AdType", static_cast<int>(l.type)},
                    {"FileLink", l.file}, {"DownloadLink", l.store}});
  return nlohmann::json{{"Data", data}}.dump();
}

class CrossPromoTest : public testing_support::ServerWorldTest {
 protected:
  CrossPromoTest() {
    wall.Set(1.7e9);
    wallClock = &wall;
    MakeWorld();
    Configure(server.url());
  }
  // The identity the requests send, and the server they go to.
  static void Configure(const std::string& base) {
    TolvarInteractive::Ludora::Settings::LUDSettings::Instance().ServerBaseURL = base;
    SharedUtils::ProjectID() = 7;
    SharedUtils::Signature() = kSignature;
    SharedUtils::EnableLogs() = true;
    auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
    vt.enableIconAd = vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = true;
    vt.enableIntersitialVideoAd = vt.enableVideoAd = vt.enableNativeVideoAd = false;
  }
  void Catalogue(const std::vector<int>& ids, const std::vector<Link>& links) {
    server.Reply(kProjectsPath, ProjectsReply(ids));
    server.Reply(kLinksPath, LinksReply(links));
  }
  void Serve(const std::string& link, const std::string& bytes) { server.Reply("/tolvarads/ads/" + link, bytes); }
  // Adds the component and runs both exchanges; false when they did not finish.
  bool Start() {
    engine::GameObject* host = world->CreateObject("Ads");
    ads = host->AddComponent<TolvarAds>();
    ads->Initialize();
    return PumpUntilRequests(2);
  }
  // Frames until the web system is idle and every one-second pause after a write is over,
  // and the pictures the downloads started decoding are done.
  void Settle() {
    PumpUntil([&] {
      auto* web = world->GetSystem<web::WebSystem>();
      return !web || web->activeCount() == 0;
    });
    RunFor(1.5);
    if (ads) ads->pictures().WaitIdle();
  }
  std::vector<std::string> Downloads() const {
    std::vector<std::string> out;
    for (const auto& p : server.paths())
      if (p.rfind("/tolvarads/ads/", 0) == 0) out.push_back(p.substr(15));
    return out;
  }
  // A file of the cache, as if downloaded earlier; its age counts from now.
  std::string Cache(const std::string& link, const std::string& bytes) { return data.Write(link, bytes); }
  double CreatedAt(const std::string& path) { return *engine::Files::CreationTime(path); }
  std::vector<std::string> Warnings() const { return Lines(engine::LogLevel::Info); }
  bool Logged(const std::string& text) const {
    for (const auto& l : engine::Log::Captured())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }

  engine::ManualClock wall;
  TolvarAds* ads = nullptr;
};

}  // namespace crosspromo_test
