// The test network's behaviour resource (designer data): an input is its text. Bad values
// are logged and the defaults kept; whatever was read, the network then takes a round of
// loads and shows without failing.
#include "FuzzSupport.h"
#include "ads/Mediation.h"
#include "ads/TestNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch::Get().Write("assets/Resources/Ads/Behaviour.json", fuzz::Bytes(data, size));
  fuzz::FreshWorld fresh;
  ads::TestNetwork::LoadBehaviour("Ads/Behaviour");
  ads::Mediation::Init("key");
  for (int round = 0; round < 3; ++round) {
    ads::Mediation::LoadBanner(ads::BannerSize::SMART, ads::kBannerBottom);
    ads::Mediation::LoadInterstitial();
    fresh.Frames(40);
    ads::Mediation::ShowInterstitial();
    ads::Mediation::ShowRewardedVideo();
    fresh.Frames(2);
  }
  return 0;
}
