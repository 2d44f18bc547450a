// What the test network draws, on two canvases of its own that survive scene loads:
//
//   TestAdBanner (Canvas 890: below the native alerts, above every game canvas)
//     Strip              the banner's size at its edge; catches the taps on it
//       Label            "Test advertisement" and the size
//   TestAdFullScreen (Canvas 950: above the alerts, below the screen faders)
//     Cover              full screen, opaque, catches every tap
//       Badge            "Test advertisement"
//       Title, Message, Countdown
//       CloseButton      hidden until it may be tapped
//
// Both canvases are laid out in points: 360 units along the screen's short side. While the
// banner is shown its strip is reserved in the interface system: every canvas below it is
// laid out in the rest of the screen.
// Built on first use, and again when a scene change or a new world took them.
#pragma once

#include <functional>
#include <string>

#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}
namespace ui {
class Button;
class Text;
}  // namespace ui

namespace ads {

class AdOverlay {
 public:
  static constexpr int kBannerSortingOrder = 890;
  static constexpr int kFullScreenSortingOrder = 950;

  void ShowBanner(BannerSize size, int position);
  void HideBanner();
  bool bannerShown() const;

  // `onClose` runs when the close button is tapped.
  void ShowFullScreen(FullScreen kind, std::function<void()> onClose);
  void HideFullScreen();
  // The countdown and the close button for `elapsed` real seconds on screen.
  void Refresh(FullScreen kind, double elapsed, bool rewarded);
  // The close button while it is shown (null otherwise).
  ui::Button* closeButton() const;

  engine::GameObject* bannerRoot() const { return banner_.get(); }
  engine::GameObject* fullScreenRoot() const { return fullScreen_.get(); }

 private:
  void BuildBanner();
  void BuildFullScreen();

  engine::Ref<engine::GameObject> banner_, strip_;
  engine::Ref<ui::Text> bannerLabel_;
  engine::Ref<engine::GameObject> fullScreen_, close_;
  engine::Ref<ui::Text> title_, message_, countdown_;
  std::function<void()> onClose_;
};

}  // namespace ads
