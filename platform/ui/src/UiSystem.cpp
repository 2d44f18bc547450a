/*
 * Runs the canvases of a world: it lays them out, draws them and routes pointer input to their
 * handlers. Layout rebuilds a flat list of nodes and a list of graphics in drawing order; drawing
 * walks the graphics forwards, hit testing backwards. Pointer events are queued, then delivered in
 * a batch, each against a fresh layout. Node indices and object pointers in these lists hold only
 * until the next Layout, so the entry points that need current positions call it first.
 */
#include "ui/UiSystem.h"

#include "GlyphPreparation.h"

#include <algorithm>
#include <tuple>

#include "engine/Log.h"
#include "render/RenderSystem.h"
#include "render/Textures.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/GridLayout.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/Slider.h"
#include "ui/Font.h"
#include "ui/Text.h"
#include "ui/TextLayout.h"

namespace ui {

using engine::GameObject;
using engine::Vec2;

UiSystem::UiSystem() : loader_([](const std::string& path) { return render::LoadTexture(path); }) {}
UiSystem::~UiSystem() = default;

// Unlike Get, this adds no system, and gives null when there is no current world.
// Canvas::OnDisable uses it so that removing a canvas does not create a system.
UiSystem* UiSystem::Find() {
  engine::World* w = engine::World::Current();
  return w ? w->GetSystem<UiSystem>() : nullptr;
}

UiSystem& UiSystem::Get() { return engine::World::Get().GetOrAddSystem<UiSystem>(); }

Vec2 UiSystem::screenSize() const {
  if (screenOverride_) return *screenOverride_;
  if (auto* rs = render::RenderSystem::Find()) return rs->screenSize();
  return {1280, 720};
}

render::DrawList2D& UiSystem::drawList() {
  if (target_) return *target_;
  if (auto* rs = render::RenderSystem::Find()) return rs->drawList();
  return ownList_;
}

// A canvas already in the list is ignored; a second entry would lay it out and draw it twice.
void UiSystem::AddCanvas(Canvas* c) {
  for (auto& r : canvases_)
    if (r.get() == c) return;
  canvases_.emplace_back(c);
  canvasesDirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas* c) {
  // References to canvases that are already gone are dropped along the way.
  std::erase_if(canvases_, [c](const engine::Ref<Canvas>& r) { return !r || r.get() == c; });
}

namespace {

// Where an object stands in its scenes' drawing order.
struct CanvasKey {
  int sortingOrder;
  int sceneRank;  // the active scene first, then the persistent one
  std::vector<int> path;  // sibling indices from the root down
  // Written out: an older standard library has no <=> for vector.
  bool operator<(const CanvasKey& o) const {
    return std::tie(sortingOrder, sceneRank, path) < std::tie(o.sortingOrder, o.sceneRank, o.path);
  }
};

// Builds the path from the object upwards, then reverses it: child 2 of child 0 of root 3 pushes
// 2, 0, 3 and ends as {3, 0, 2}. Paths compare element by element and a prefix sorts first, so a
// parent comes before its descendants. A root found in neither scene keeps rank 2 and sorts after
// both.
CanvasKey KeyOf(const Canvas& c) {
  CanvasKey k{c.sortingOrder, 2, {}};
  const GameObject* o = &c.gameObject();
  for (; o->parent(); o = o->parent()) k.path.push_back(o->siblingIndex());
  engine::World& w = engine::World::Get();
  const engine::Scene* scenes[2] = {&w.activeScene(), &w.persistentScene()};
  int rootIndex = 0;
  for (int s = 0; s < 2; ++s) {
    const auto& roots = scenes[s]->roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == o) k.sceneRank = s, rootIndex = int(i);
  }
  k.path.push_back(rootIndex);
  std::reverse(k.path.begin(), k.path.end());
  return k;
}

// A layer's place: its sortingOrder, then its scenes' rank and hierarchy path.
std::pair<int, std::vector<int>> LayerKey(const Canvas& c) {
  CanvasKey k = KeyOf(c);
  // With the rank in front, comparing the pairs gives the same order as CanvasKey: rank 0 with
  // path {3, 2} becomes {0, 3, 2}.
  k.path.insert(k.path.begin(), k.sceneRank);
  return {k.sortingOrder, std::move(k.path)};
}

// Layout reaches such a canvas while visiting the outer one, so it must not start a tree of its
// own as well. A disabled canvas above does not count.
bool UnderAnotherCanvas(const Canvas& c) {
  for (const GameObject* o = c.gameObject().parent(); o; o = o->parent())
    if (auto* other = o->GetComponent<Canvas>(); other && other->enabled()) return true;
  return false;
}

}  // namespace

void UiSystem::SortCanvases() {
  // Dead references go first, because KeyOf dereferences each remaining one.
  std::erase_if(canvases_, [](const engine::Ref<Canvas>& r) { return !r; });
  // Keys change when objects move in the hierarchy, so they are worked out every time;
  // there are only a handful of canvases.
  std::vector<std::pair<CanvasKey, Canvas*>> keyed;
  keyed.reserve(canvases_.size());
  for (auto& r : canvases_) keyed.emplace_back(KeyOf(*r), r.get());
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) canvases_[i] = keyed[i].second;
  canvasesDirty_ = false;
}

// The height is in the owner's units, not pixels. Canvases with a lower sortingOrder than the
// owner's are laid out in what is left of the screen. A later call replaces the earlier strip.
void UiSystem::ReserveStrip(Canvas* owner, bool top, float height) { strip_ = {owner, top, height}; }

void UiSystem::ReleaseStrip() { strip_ = {}; }

// Height 50 at an owner scale of 1.5 reserves 75 pixels, at most the screen's height. A destroyed
// or inactive owner reserves nothing, so the strip need not be released for the room to come back.
float UiSystem::reservedPixels() const {
  Canvas* owner = strip_.owner.get();
  if (!owner || !owner->isActiveAndEnabled() || strip_.height <= 0) return 0;
  const Vec2 screen = screenSize();
  return std::min(screen.y, strip_.height * owner->ScaleFor(screen));
}

// Works in two passes: canvases with no enabled canvas above them first, then the nested ones that
// Visit set aside. The lists are cleared and refilled together because they refer to each other by
// index.
void UiSystem::Layout() {
  nodes_.clear();
  items_.clear();
  nested_.clear();
  layers_.clear();
  layerCanvases_.clear();
  SortCanvases();
  const Vec2 screen = screenSize();
  const float reserved = reservedPixels();
  Canvas* stripOwner = reserved > 0 ? strip_.owner.get() : nullptr;
  // Copy: laying out never adds canvases, but a handler called later might.
  std::vector<Canvas*> order;
  for (auto& r : canvases_) order.push_back(r.get());
  for (Canvas* c : order) {
    if (!c->isActiveAndEnabled() || UnderAnotherCanvas(*c)) continue;
    // Below the strip's canvas: the rest of the screen, scaled for it.
    const bool clear = stripOwner && c != stripOwner && c->sortingOrder < stripOwner->sortingOrder;
    const Vec2 area{screen.x, clear ? screen.y - reserved : screen.y};
    const float top = clear && strip_.top ? reserved : 0;
    // Never taller in units than on the whole screen: a layout placed from one edge in
    // units (as portrait layouts are) then still reaches no further than the strip.
    float scale = c->ScaleFor(area);
    // A width-matched canvas of scale 1 on 1280x720 with 72 pixels reserved would be 648 units
    // tall; the cap 1 * 648 / 720 = 0.9 keeps it at 720.
    if (clear) scale = std::min(scale, c->ScaleFor(screen) * area.y / screen.y);
    // The root rectangle is in canvas units and `space` turns it back into pixels: 90 reserved
    // pixels at scale 1.5 start the root at 60 units.
    Rect root{0, top / scale, area.x / scale, area.y / scale};
    Affine2 space{{scale, scale}, {0, 0}};
    layer_ = static_cast<int>(layers_.size());
    layers_.push_back(LayerKey(*c));
    layerCanvases_.push_back(c);
    Visit(c->gameObject(), root, space, -1, 1, true, true, true);
  }
  // Canvases with a place of their own, found inside the ones above (and inside those).
  for (size_t i = 0; i < nested_.size(); ++i) {
    // Visit may append to nested_ and move its storage, so the entry is copied and the loop goes
    // by index.
    const Nested n = nested_[i];
    layer_ = static_cast<int>(layers_.size());
    layers_.push_back(LayerKey(*n.canvas));
    layerCanvases_.push_back(n.canvas);
    Visit(n.canvas->gameObject(), n.parentRect, n.parentSpace, n.parent, n.alpha, n.raycast, n.interactable, false,
          true);
  }
  // Nested layers were appended after the others and have to move to their place. The stable sort
  // keeps hierarchy order within a layer.
  if (!nested_.empty())
    std::stable_sort(items_.begin(), items_.end(), [this](const DrawItem& a, const DrawItem& b) {
      return layers_[size_t(a.layer)] < layers_[size_t(b.layer)];
    });
}

namespace {
// Bits, because one handler can be a selectable and a slider at once.
enum Role : unsigned {
  kRectRole = 1,
  kGraphicRole = 2,
  kGroupRole = 4,
  kGridRole = 8,
  kHandlerRole = 16,
  kSelectableRole = 32,
  kSliderRole = 64,
};
}  // namespace

// The casts depend only on the component's dynamic type, so they run once per type and the answer
// is kept. The first match wins: a type that is both a Graphic and a PointerHandler counts as a
// graphic only.
unsigned UiSystem::RoleOf(engine::Component& c) {
  const std::type_info* type = &typeid(c);
  // A few dozen types at most.
  for (const auto& [t, role] : roles_)
    if (t == type) return role;
  unsigned role = 0;
  if (dynamic_cast<RectTransform*>(&c))
    role = kRectRole;
  else if (dynamic_cast<Graphic*>(&c))
    role = kGraphicRole;
  else if (dynamic_cast<CanvasGroup*>(&c))
    role = kGroupRole;
  else if (dynamic_cast<GridLayout*>(&c))
    role = kGridRole;
  else if (dynamic_cast<PointerHandler*>(&c))
    role = kHandlerRole | (dynamic_cast<Selectable*>(&c) ? kSelectableRole : 0u) |
           (dynamic_cast<Slider*>(&c) ? kSliderRole : 0u);
  // Types with no role are stored too, as 0, which spares them the casts next time.
  roles_.emplace_back(type, role);
  return role;
}

// Visits parents before children, adding one node per active object. Alpha and the two flags are
// passed by value, so what a group changes reaches its own object and descendants but not its
// siblings.
void UiSystem::Visit(GameObject& obj, const Rect& parentRect, const Affine2& parentSpace, int parent, float alpha,
                     bool raycast, bool interactable, bool isRoot, bool isNestedRoot) {
  if (!obj.activeSelf()) return;
  if (!isRoot && !isNestedRoot)
    if (auto* c = obj.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) {
      // The inherited state is saved so the canvas later continues from its parent's place, alpha
      // and flags, and only its drawing order differs.
      nested_.push_back({c, parentRect, parentSpace, parent, alpha, raycast, interactable});
      return;
    }
  const int index = static_cast<int>(nodes_.size());
  // Filled in below, once the components have been read; graphics already refer to this node by
  // its index.
  nodes_.push_back({&obj, parent, {}, 0, 1, false, false, false});

  RectTransform* rt = nullptr;
  GridLayout* grid = nullptr;
  bool hasHandlers = false;
  Selectable* selectables[4];
  bool sliders[4];
  int selectableCount = 0;
  for (const auto& comp : obj.components()) {
    engine::Component* c = comp.get();
    if (!c->alive() || !c->enabled()) continue;
    const unsigned role = RoleOf(*c);
    if (role & kRectRole) {
      if (!rt) rt = static_cast<RectTransform*>(c);
    } else if (role & kGraphicRole) {
      items_.push_back({static_cast<Graphic*>(c), index, layer_});
    } else if (role & kGroupRole) {
      auto* group = static_cast<CanvasGroup*>(c);
      // Groups multiply: 0.5 inside 0.5 shows at 0.25. The flags can only be switched off on the
      // way down, never back on.
      alpha *= engine::Clamp01(group->alpha);
      raycast = raycast && group->blocksRaycasts;
      interactable = interactable && group->interactable;
    } else if (role & kGridRole) {
      if (!grid) grid = static_cast<GridLayout*>(c);
    } else if (role & kHandlerRole) {
      hasHandlers = true;
      if ((role & kSelectableRole) && selectableCount < 4) {
        sliders[selectableCount] = (role & kSliderRole) != 0;
        selectables[selectableCount++] = static_cast<Selectable*>(c);
      }
    }
  }

  // A top canvas fills the area it was given, whatever its own RectTransform says.
  Rect rect = isRoot || !rt ? parentRect : rt->ComputeIn(parentRect);
  Affine2 space = parentSpace;
  if (!isRoot) {
    Vec2 s(obj.localScale().x, obj.localScale().y);
    if (s != Vec2(1, 1)) {
      Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
      Vec2 at = rect.min() + pivot * rect.size();
      // The offset keeps the pivot in place: with the pivot at 100 and scale 2 it is 100 - 200 =
      // -100, and 100 * 2 - 100 is 100 again.
      space = parentSpace.Then(Affine2{s, at - at * s});
    }
  }
  if (rt) rt->SetLayout(rect, space);

  // This reference must not be used once the children are visited, since their nodes may move the
  // vector's storage.
  Node& n = nodes_[size_t(index)];
  n.rect = space.Apply(rect);
  // Set after the component loop, so a group listed behind a graphic on the same object still
  // affects it.
  n.alpha = alpha;
  n.pixelScale = std::abs(space.scale.y);
  n.raycast = raycast;
  n.interactable = interactable;
  n.hasHandlers = hasHandlers;

  // Before the children: a grid places them, a slider its fill and handle.
  if (grid) grid->Arrange(rect.size());
  for (int i = 0; i < selectableCount; ++i) {
    if (sliders[i]) static_cast<Slider*>(selectables[i])->UpdateVisuals();
    selectables[i]->RefreshTint(interactable);
  }

  for (const auto& child : obj.children())
    Visit(*child, rect, space, index, alpha, raycast, interactable, false);
}

namespace {
// A text takes the room of its letters, not of its whole box.
Rect InkOf(Text& text, const Rect& box, float pixelScale) {
  // Same size and scale as Draw passes to Populate, so both share the cached layout.
  const TextLayout& lay = text.LayoutFor(box.size(), pixelScale);
  Font& font = Font::Default();
  // The bounds start inside out; without glyphs they stay so, and the result is an empty
  // rectangle.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const PlacedGlyph& pg : lay.glyphs) {
    const Font::Glyph& g = font.glyph(pg.glyphId);
    x0 = std::min(x0, pg.x);
    y0 = std::min(y0, pg.y);
    x1 = std::max(x1, pg.x + float(g.width));
    y1 = std::max(y1, pg.y + float(g.height));
  }
  if (x1 <= x0 || y1 <= y0) return {};
  return {box.x + x0, box.y + y0, x1 - x0, y1 - y0};
}
}  // namespace

// Reads the last layout without making a new one. The canvas's own layer is included, and a canvas
// that has no layer in that layout gives an empty list.
std::vector<Rect> UiSystem::DrawnRectsBelow(const Canvas* canvas, const GameObject* except) const {
  std::vector<Rect> out;
  const auto own = std::find(layerCanvases_.begin(), layerCanvases_.end(), canvas);
  if (!canvas || own == layerCanvases_.end()) return out;
  const auto& ownKey = layers_[size_t(own - layerCanvases_.begin())];
  const Vec2 screen = screenSize();
  // Larger rectangles are left out, as a full-screen picture would otherwise cover every place. On
  // 1280x720 the limit is 552960 square pixels.
  const float most = 0.6f * screen.x * screen.y;
  // Walks up the parents, so the whole subtree of `except` is skipped, nested canvases included.
  auto under = [&](int node) {
    for (int i = node; i >= 0; i = nodes_[size_t(i)].parent)
      if (nodes_[size_t(i)].object == except) return true;
    return false;
  };
  // Items are in drawing order: everything up to the end of the canvas's own layer.
  for (const DrawItem& item : items_) {
    if (layers_[size_t(item.layer)] > ownKey) break;
    const Node& n = nodes_[size_t(item.node)];
    if (n.alpha <= 0 || n.rect.w <= 0 || n.rect.h <= 0 || n.rect.w * n.rect.h >= most) continue;
    if (except && under(item.node)) continue;
    if (auto* text = dynamic_cast<Text*>(item.graphic)) {
      const Rect ink = InkOf(*text, n.rect, n.pixelScale);
      if (ink.w > 0) out.push_back(ink);
      continue;
    }
    out.push_back(n.rect);
  }
  return out;
}

void UiSystem::Draw(render::DrawList2D& out) {
  Layout();
  for (const DrawItem& item : items_) {
    const Node& n = nodes_[size_t(item.node)];
    if (n.alpha <= 0) continue;
    DrawContext ctx{n.rect, n.alpha, n.pixelScale};
    item.graphic->Populate(ctx, out);
  }
}

// Goes backwards through the drawing order, so the topmost graphic wins. Alpha is not looked at: a
// fully transparent graphic can still catch the pointer.
int UiSystem::HitNode(Vec2 p) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    const Node& n = nodes_[size_t(it->node)];
    if (it->graphic->raycastTarget && n.raycast && n.rect.Contains(p)) return it->node;
  }
  return -1;
}

// The nearest object with handlers decides. If it is not interactable the answer is null, and the
// event does not pass on to a handler further up. Node -1, a miss, gives null as well.
GameObject* UiSystem::HandlerObject(int node) const {
  for (int i = node; i >= 0; i = nodes_[size_t(i)].parent) {
    const Node& n = nodes_[size_t(i)];
    if (n.hasHandlers) return n.interactable ? n.object : nullptr;
  }
  return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 p) {
  Layout();
  int n = HitNode(p);
  return n >= 0 ? nodes_[size_t(n)].object : nullptr;
}

GameObject* UiSystem::PointerTarget(Vec2 p) {
  Layout();
  return HandlerObject(HitNode(p));
}

bool UiSystem::IsPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

namespace {

using HandlerCall = void (PointerHandler::*)(const PointerEventData&);

// Calls one event on every enabled handler of an object that is still shown. Handlers
// may destroy things at once, so everything is held by checked references.
void Send(const engine::Ref<GameObject>& target, HandlerCall call, const PointerEventData& e) {
  GameObject* obj = target.get();
  if (!obj || !obj->activeInHierarchy()) return;
  // Collected before the first call, because a handler may change the component list being walked.
  std::vector<std::pair<engine::Ref<engine::Component>, PointerHandler*>> handlers;
  for (const auto& comp : obj->components())
    if (comp->alive() && comp->enabled())
      if (auto* h = dynamic_cast<PointerHandler*>(comp.get())) handlers.emplace_back(comp.get(), h);
  for (auto& [ref, h] : handlers)
    if (ref && ref->enabled() && target && target->activeInHierarchy()) (h->*call)(e);
}

}  // namespace

void UiSystem::Deliver(const QueuedEvent& e) {
  PointerState& ptr = pointers_[e.pointerId];
  // Found anew for each event, so what an earlier handler in the batch moved, hid or destroyed is
  // taken into account.
  const engine::Ref<GameObject> target = PointerTarget(e.position);
  PointerEventData d{e.pointerId, e.position, ptr.pressPosition};

  auto moveHover = [&](const engine::Ref<GameObject>& over) {
    engine::Ref<GameObject> old = ptr.hover;
    if (old.get() == over.get()) return;
    // Stored before the calls, so a handler that dispatches more events already sees the new
    // hover.
    ptr.hover = over;
    Send(old, &PointerHandler::OnPointerExit, d);
    Send(over, &PointerHandler::OnPointerEnter, d);
  };

  switch (e.kind) {
    case Kind::Down:
      // A press without its release (a lost event) ends before the new one starts.
      if (ptr.down) Send(ptr.press, &PointerHandler::OnPointerUp, d);
      moveHover(target);
      ptr.down = true;
      ptr.pressPosition = d.pressPosition = e.position;
      ptr.press = target;
      Send(target, &PointerHandler::OnPointerDown, d);
      break;
    case Kind::Move:
      moveHover(target);
      if (ptr.down) Send(ptr.press, &PointerHandler::OnDrag, d);
      break;
    case Kind::Up: {
      // The press is taken out of the state before any handler runs. An Up without a Down leaves
      // it empty, and then neither call below reaches anything.
      engine::Ref<GameObject> press = ptr.down ? ptr.press : engine::Ref<GameObject>();
      ptr.down = false;
      ptr.press.reset();
      Send(press, &PointerHandler::OnPointerUp, d);
      // Checked again because OnPointerUp may have destroyed the object. A release elsewhere ends
      // the press without a click.
      if (press && press.get() == target.get()) Send(press, &PointerHandler::OnPointerClick, d);
      // A lifted touch is over nothing any more.
      moveHover(nullptr);
      break;
    }
  }
}

void UiSystem::DispatchPointerEvents() {
  // Handlers may queue more events (scripted taps); take the batch first.
  std::vector<QueuedEvent> batch;
  batch.swap(queue_);
  for (size_t i = 0; i < batch.size(); ++i) {
    // Moves of pointers 1, 1, 2, 1 lose only the first; a move of another pointer in between ends
    // the run.
    const QueuedEvent& e = batch[i];
    // Only the last of a run of moves of one pointer matters.
    if (e.kind == Kind::Move && i + 1 < batch.size() && batch[i + 1].kind == Kind::Move &&
        batch[i + 1].pointerId == e.pointerId)
      continue;
    Deliver(e);
  }
}

// Uses the ordinary queue, so events already waiting are delivered before the tap.
void UiSystem::Tap(Vec2 p, int pointerId) {
  PointerDown(p, pointerId);
  PointerUp(p, pointerId);
  DispatchPointerEvents();
}

bool UiSystem::TapButton(engine::GameObject* o) {
  auto* button = o ? o->GetComponent<Button>() : nullptr;
  auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!button || !rect || !button->IsInteractable()) return false;
  // Refreshes the rectangle that screenRect reads. A button whose centre is covered by something
  // else is then refused, as a real touch there would not reach it.
  Layout();
  const Vec2 at = rect->screenRect().center();
  if (PointerTarget(at) != o) return false;
  Tap(at);
  return true;
}

void UiSystem::SetTextureLoader(TextureLoader loader) {
  loader_ = std::move(loader);
  // Pictures from the former loader must not be served any longer.
  sprites_.clear();
}

render::TexturePtr UiSystem::LoadSprite(const std::string& path) {
  auto it = sprites_.find(path);
  if (it != sprites_.end()) return it->second;
  render::TexturePtr tex = loader_ ? loader_(path) : nullptr;
  if (!tex) engine::Log::Warning("UiSystem: picture '" + path + "' could not be loaded");
  // A failure is stored as null too, so a missing picture is tried and warned about once, not at
  // each request.
  sprites_.emplace(path, tex);
  return tex;
}

void UiSystem::PreUpdate() {
  for (const render::InputEvent& e : windowInput_.Read()) {
    switch (e.type) {
      case render::InputEventType::PointerDown:
        // Other buttons are ignored, while moves are queued whichever button is held.
        if (e.button == 1) PointerDown(e.position, e.pointerId);
        break;
      case render::InputEventType::PointerUp:
        if (e.button == 1) PointerUp(e.position, e.pointerId);
        break;
      case render::InputEventType::PointerMove: PointerMove(e.position, e.pointerId); break;
      default: break;
    }
  }
  DispatchPointerEvents();
}

void UiSystem::LateUpdate() {
  // Frames no one builds need no widgets drawn, only laid out (touches read the layout).
  if (auto* rs = render::RenderSystem::Find(); rs && !rs->buildsFrames() && !target_) {
    Layout();
    return;
  }
  render::DrawList2D& list = drawList();
  // Only the system's own list is cleared here; any other list is added to as it stands.
  if (&list == &ownList_) ownList_.Clear();
  Draw(list);
}

void UiSystem::OnSceneLoaded(engine::Scene& scene) { PrepareGlyphs(scene, screenSize(), &Font::Default); }

// Forgets the objects but leaves `down` set: a finger held across the change still counts as down,
// and its release clicks nothing.
void UiSystem::OnSceneUnloaded() {
  for (auto& [id, p] : pointers_) {
    p.press.reset();
    p.hover.reset();
  }
}

}  // namespace ui
