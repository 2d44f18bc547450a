// The product server's cross-promotion links reply: an input is the reply's text, read and
// built into a catalogue for three promoted ids. Every rotation list must hold valid
// catalogue positions without repeats, and every request and show must stay safe.
#include <algorithm>
#include <set>

#include "FuzzSupport.h"
#include "core/LUDSettings.h"
#include "crosspromo/CrossPromoReplies.h"
#include "crosspromo/TolvarAds.h"
#include "mediation/VTSettings.h"

using namespace TolvarInteractive::TolvarAds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::Scratch::Get().ClearData();
  fuzz::FreshWorld fresh;
  std::vector<CrossPromoURL> links = ReadLinksReply(text);
  std::vector<int32_t> ids{0, 1, 12};
  std::vector<PromoText> texts{{12, "Play!"}};
  TolvarAds* ads = fresh.world().CreateObject("Ads")->AddComponent<TolvarAds>();
  ads->projects = ids;
  ads->BuildCatalogue(ids, texts, links);
  if (ads->adData.size() != ids.size()) fuzz::Scratch::Fail("one catalogue entry per id");
  for (const auto* list : {&ads->IconAds, &ads->BannerAds, &ads->InterstitialAds, &ads->InterstitialVideoAds,
                           &ads->VideoAds, &ads->NativeAds, &ads->NativeVideoAds}) {
    std::set<int32_t> seen(list->begin(), list->end());
    if (seen.size() != list->size()) fuzz::Scratch::Fail("a rotation list repeats a project");
    for (int32_t i : *list)
      if (i < 0 || static_cast<size_t>(i) >= ads->adData.size()) fuzz::Scratch::Fail("a position outside the catalogue");
  }
  // Marks the catalogue built and requests and shows each kind: links that are refused or
  // missing files must end quietly (the server address is unreachable on purpose).
  // Port 1 on loopback: nothing answers, so no download ever lands.
  TolvarInteractive::Ludora::Settings::LUDSettings::Instance().ServerBaseURL = "http://127.0.0.1:1";
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableBannerAd = true;
  ads->isInitialized = true;
  ads->RequestIconAd();
  ads->RequestBanneAd();
  ads->RequestInterstitialAd();
  ads->RequestNativeAd();
  ads->RequestVideoAd();
  ads->ShowIconAd();
  ads->ShowBannerAd();
  (void)ads->ShowNativeAd();
  ads->CleanExtraAds();
  fresh.Frames(2);
  return 0;
}
