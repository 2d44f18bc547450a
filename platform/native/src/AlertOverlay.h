// The alert on screen, drawn by our interface: a canvas of the kit's own on an object
// that survives scene loads, above the game's canvases and below the screen faders.
//
//   NativeAlerts (Canvas)
//     Dimmer            full screen, catches every tap (nothing under it takes one)
//     Panel             rounded panel with the title, the wrapped message and
//       Title, Message  one or two buttons; a tap on a button is Alerts::Press
//       AlertActionButton, AlertCancelButton (each with a Label)
//
// The overlay is built on the first alert and hidden while none is up. Each alert is
// laid out for the screen's orientation when it appears; long texts shrink to fit.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "native/Alerts.h"

namespace ui {
class Text;
class Image;
}  // namespace ui

namespace native {

class AlertOverlay {
 public:
  // Below the screen faders' canvases (1000), above every game canvas.
  static constexpr int kSortingOrder = 900;

  // Shows `current` (null: hides the overlay).
  void Show(const AlertDialog* current);

  engine::GameObject* root() const { return root_.get(); }

 private:
  struct Parts {
    engine::Ref<engine::GameObject> panel, action, cancel;
    engine::Ref<ui::Text> title, message, actionLabel, cancelLabel;
    engine::Ref<ui::Image> actionImage, cancelImage;
  };
  void Build();
  void Layout(const AlertDialog& alert, bool portrait);

  engine::Ref<engine::GameObject> root_;
  Parts parts_;
};

}  // namespace native
