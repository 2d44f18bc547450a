/*
 * Fits a view's panel into screen space that the widgets drawn below it leave free, and remembers
 * per ad kind the scene visit in which a view was closed. The search runs in screen pixels, and
 * only the spot it finds is converted back to the units of the panel's parent. The close button's
 * tap and IsDismissed meet through a record kept in the world's state, compared by scene handle.
 */
#include "crosspromo/ViewPlacement.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "crosspromo/TolvarAds.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FreeSpace.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace TolvarInteractive::TolvarAds {

namespace {

using engine::GameObject;
using engine::Vec2;
using Shared::AdTypes;

// The scene visit (its handle) each kind was closed in, in the world.
struct DismissedViews {
  std::map<AdTypes, int> visits;
};

int SceneHandle() {
  engine::World* w = engine::World::Current();
  return w ? w->activeScene().handle() : -1;
}

// Only a canvas on the topmost ancestor is taken on the way up, so nested ones are passed over;
// the view's own canvas, possibly null, is the fallback.
ui::Canvas* CanvasOf(GameObject& view) {
  for (GameObject* o = &view; o; o = o->parent())
    if (auto* c = o->GetComponent<ui::Canvas>(); c && !o->parent()) return c;
  return view.GetComponent<ui::Canvas>();
}

// A negative amount shrinks: by -8, a width of 100 becomes 84 and starts 8 further in.
ui::Rect Inflated(const ui::Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

ui::RectTransform* ViewPlacement::PanelOf(GameObject& view, ui::RectTransform* named) {
  if (named) return named;
  for (const auto& child : view.children())
    if (auto* r = child->GetComponent<ui::RectTransform>()) return r;
  return nullptr;
}

bool ViewPlacement::PlaceInFreeSpace(GameObject& view, ui::RectTransform& panel, std::optional<Vec2> preferred) {
  ui::Canvas* canvas = CanvasOf(view);
  ui::RectTransform* parent = panel.gameObject().parent() ? panel.gameObject().parent()->GetComponent<ui::RectTransform>()
                                                          : nullptr;
  ui::RectTransform* root = canvas ? canvas->gameObject().GetComponent<ui::RectTransform>() : nullptr;
  // With nothing to measure against, the panel stays put and the view counts as placed.
  if (!canvas || !parent || !root) return true;
  ui::UiSystem& u = ui::UiSystem::Get();
  // Laid out at full size first: the search starts from the panel's natural rectangle.
  panel.gameObject().SetLocalScale({1, 1, 1});
  u.Layout();
  const ui::Affine2& space = parent->spaceToScreen();
  const ui::Rect natural = panel.screenRect();
  const Vec2 from = preferred ? space.Apply(parent->rect().min() + *preferred) : natural.min();
  std::vector<ui::Rect> taken = u.DrawnRectsBelow(canvas, &view);
  for (ui::Rect& r : taken) r = Inflated(r, kMargin);
  const ui::Rect area = Inflated(root->screenRect(), -kMargin);

  // Tries 1, 0.9 and so on down to 0.5, so the largest size that fits wins. The small tolerance
  // keeps the last step when repeated subtraction lands just under 0.5.
  for (float scale = 1; scale >= kMinScale - 1e-4f; scale -= 0.1f) {
    const Vec2 size{natural.w * scale, natural.h * scale};
    const auto spot = ui::FindFreeSpot(size, area, taken, from);
    if (!spot) continue;
    // Already free where it stands: the designers' (or the caller's) placement stays as it is.
    if (scale == 1 && std::abs(spot->x - natural.x) < 0.5f && std::abs(spot->y - natural.y) < 0.5f) return true;
    // Pinned by its top-left corner, so the scale keeps that corner where it was put.
    panel.SetAnchors({0, 0}, {0, 0});
    panel.pivot = {0, 0};
    // Uses the unscaled size, since the local scale below does the shrinking: 300 pixels at a
    // parent scale of 2 give 150 units.
    panel.sizeDelta = {natural.w / space.scale.x, natural.h / space.scale.y};
    panel.anchoredPosition = space.Inverse(*spot) - parent->rect().min();
    panel.gameObject().SetLocalScale({scale, scale, 1});
    // The close button keeps its least size on screen however small the view.
    if (GameObject* close = panel.gameObject().Find(kCloseName))
      if (auto* r = close->GetComponent<ui::RectTransform>()) {
        // The panel's scale shrinks the button too, so its side grows to match: at panel scale 0.5
        // and parent scale 1 it is 88 units, drawn as 44 pixels.
        const float side = std::max(kCloseSize, kCloseSize / (scale * space.scale.y));
        r->sizeDelta = {side, side};
      }
    return true;
  }
  view.SetActive(false);
  return false;
}

void ViewPlacement::AddCloseButton(GameObject& view, ui::RectTransform& panel, AdTypes adType) {
  // Found by name, so a repeated call adds neither a second button nor a second listener.
  if (panel.gameObject().Find(kCloseName)) return;
  GameObject* close = engine::CreateObject(kCloseName, &panel.gameObject());
  auto* r = close->AddComponent<ui::RectTransform>();
  r->SetAnchors({1, 0}, {1, 0});
  r->pivot = {1, 0};
  r->anchoredPosition = {-6, 6};
  r->sizeDelta = {kCloseSize, kCloseSize};
  auto* back = close->AddComponent<ui::Image>();
  back->sprite = "Menus/UI/ButtonRound";
  back->color = engine::Color{0.09f, 0.13f, 0.24f, 0.92f};
  GameObject* cross = engine::CreateObject("X", close);
  auto* cr = cross->AddComponent<ui::RectTransform>();
  cr->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  cr->sizeDelta = {0, 0};
  auto* x = cross->AddComponent<ui::Image>();
  x->sprite = "TolvarInteractive/Vantrel/TolvarAds/UI/Close";
  // The cross takes no taps itself, leaving them to the round image that belongs to the button.
  x->raycastTarget = false;
  engine::Ref<GameObject> target = &view;
  close->AddComponent<ui::Button>()->onClick.AddListener([target, adType] {
    // Recorded before the view is looked up, so the kind stays dismissed even if the view is gone.
    Dismiss(adType);
    if (GameObject* v = target.get()) v->SetActive(false);
  });
}

bool ViewPlacement::IsDismissed(AdTypes adType) {
  const engine::World* w = engine::World::Current();
  const DismissedViews* dismissed = w ? w->FindState<DismissedViews>() : nullptr;
  if (!dismissed) return false;
  auto it = dismissed->visits.find(adType);
  // An entry from an earlier scene visit stays in the map but no longer matches, which ends the
  // dismissal without any clearing.
  return it != dismissed->visits.end() && it->second == SceneHandle();
}

void ViewPlacement::Dismiss(AdTypes adType) { engine::World::Get().State<DismissedViews>().visits[adType] = SceneHandle(); }

}  // namespace TolvarInteractive::TolvarAds
