// Where the small cross-promotion views (icon, banner, video, native, native video) stand:
// in free space of the scene, never over a widget the game draws below them, shrunk down
// to kMinScale when the scene has no room at full size, and hidden when it has none at
// all. Native views also get a close button that hides them for the rest of the visit
// (until the scene changes).
#pragma once

#include <optional>

#include "core/Enums.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace ui {
class RectTransform;
}

namespace TolvarInteractive::TolvarAds {

struct ViewPlacement {
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMargin = 8;         // pixels kept between the view and the game's widgets
  static constexpr float kCloseSize = 44;     // the close button's least side, in pixels
  static constexpr const char* kCloseName = "CloseButton";

  // The panel that frames `view`: the view's own when it names one, else the first child
  // of the view's root that has a rectangle.
  static ui::RectTransform* PanelOf(engine::GameObject& view, ui::RectTransform* named);

  // Moves `panel` to the free place nearest `preferred` (canvas units from the panel's
  // parent's top-left corner; none: where it stands now). False, and the view hidden,
  // when no place is free.
  static bool PlaceInFreeSpace(engine::GameObject& view, ui::RectTransform& panel,
                               std::optional<engine::Vec2> preferred = std::nullopt);

  // Adds the close button to the native view's panel (once), its tap hiding the view and
  // keeping `adType` hidden until the scene changes.
  static void AddCloseButton(engine::GameObject& view, ui::RectTransform& panel, Shared::AdTypes adType);

  // Whether the player closed a view of `adType` in this visit of the scene.
  static bool IsDismissed(Shared::AdTypes adType);
  static void Dismiss(Shared::AdTypes adType);
};

}  // namespace TolvarInteractive::TolvarAds
