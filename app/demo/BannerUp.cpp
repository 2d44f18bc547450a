#include "app/demo/BannerUp.h"

#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace app::demo {

namespace {

class BannerUp : public engine::Component {
  ENGINE_COMPONENT(BannerUp)
 public:
  bool top = false;
  // Before the frame's layout: the screens lay out around the strip from their first frame.
  void Update() override {
    if (!ads::TestNetwork::BannerShown())
      ads::TestNetwork::PinBanner(ads::BannerSize::SMART, top ? ads::kBannerTop : ads::kBannerBottom);
  }
  template <class V>
  void VisitFields(V&) {}
};

}  // namespace

void InstallBannerUp(bool top) {
  engine::GameObject* o = engine::CreateObject("BannerUp");
  engine::DontDestroyOnLoad(o);
  o->AddComponent<BannerUp>()->top = top;
}

}  // namespace app::demo
