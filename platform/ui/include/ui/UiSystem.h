// The interface system: lays the canvases out, fills the frame's 2D draw list and
// delivers pointer events to widgets.
//
// Each frame (LateUpdate) every enabled canvas is laid out and drawn in hierarchy order:
// a parent before its children, later siblings on top. Pointer events (window pixels)
// are queued and delivered at the start of the next frame (PreUpdate), after a fresh
// layout, to the topmost widget under the pointer that catches touches: a drawing
// widget with raycastTarget whose groups all have blocksRaycasts. Its object, or the
// nearest parent with pointer handlers, receives them, unless a group above it is not
// interactable: then the touch is caught and goes nowhere.
//
// A strip along the top or bottom edge may be reserved (an advertising banner): while its
// canvas is shown, every root canvas that draws below that canvas is laid out in the rest
// of the screen, scaled for it, so that no widget of theirs lies under the strip.
//
// With a render system in the world, the widgets go into its frame list, the screen size
// is its window's, and the window's pointer events (left button and touches) arrive by
// themselves. Without one (tests, tools), a list of our own is filled instead.
#pragma once

#include <functional>
#include <typeinfo>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"
#include "render/Draw2D.h"
#include "render/InputEvents.h"
#include "ui/Pointer.h"
#include "ui/Rect.h"
#include "ui/RectTransform.h"

namespace ui {

class Canvas;
class Graphic;

class UiSystem : public engine::System {
 public:
  UiSystem();
  ~UiSystem() override;

  // The current world's interface system; Get() adds it when missing.
  static UiSystem* Find();
  static UiSystem& Get();

  // The screen in pixels: the one set here (tests, benchmarks), else the render system's,
  // else 1280x720.
  void SetScreenSize(engine::Vec2 pixels) { screenOverride_ = pixels; }
  engine::Vec2 screenSize() const;

  // Reserves a strip of `height` units of `owner`'s canvas along the top or bottom edge,
  // for as long as `owner` is shown; a new call replaces the old one.
  void ReserveStrip(Canvas* owner, bool top, float height);
  void ReleaseStrip();
  // The reserved strip in pixels along its edge, 0 when none holds now.
  float reservedPixels() const;
  bool reservedAtTop() const { return strip_.top; }

  // Where the widgets are drawn each frame: the list set here, else the render system's
  // frame list (drawn and cleared by it), else a list of our own, cleared and refilled
  // each frame and readable after it.
  void SetDrawTarget(render::DrawList2D* list) { target_ = list; }
  render::DrawList2D& drawList();

  // Pointer input in window pixels, delivered at the start of the next frame.
  void PointerDown(engine::Vec2 p, int pointerId = 0) { Queue(Kind::Down, p, pointerId); }
  void PointerMove(engine::Vec2 p, int pointerId = 0) { Queue(Kind::Move, p, pointerId); }
  void PointerUp(engine::Vec2 p, int pointerId = 0) { Queue(Kind::Up, p, pointerId); }
  // Delivers the queued events now.
  void DispatchPointerEvents();
  // Test and scripted-player hook: a press and release at one point, delivered at once.
  void Tap(engine::Vec2 p, int pointerId = 0);
  // The same hook as a finger uses a button: a tap at the middle of `button` on screen,
  // only while it takes the tap there (a Button, interactable, nothing over it); false else.
  bool TapButton(engine::GameObject* button);
  // The object whose widget catches a touch at `p` (null: none); lays out first.
  engine::GameObject* Raycast(engine::Vec2 p);
  // The object that would receive a touch at `p` (null: none, or not interactable).
  engine::GameObject* PointerTarget(engine::Vec2 p);
  bool IsPointerDown(int pointerId = 0) const;

  // After a layout: the screen rectangles of the pictures and texts drawn below `canvas`'s
  // place and in it outside `except`, leaving out those that cover most of the screen
  // (backgrounds, the dimming behind a dialogue) and those fully transparent.
  std::vector<Rect> DrawnRectsBelow(const Canvas* canvas, const engine::GameObject* except) const;

  // Lays every canvas out now; Draw also adds the widgets' quads to `out`.
  void Layout();
  void Draw(render::DrawList2D& out);

  // Pictures by resource path, loaded once per path through the loader (by default the
  // render module's Resources/<path>.png or .jpg).
  using TextureLoader = std::function<render::TexturePtr(const std::string& path)>;
  void SetTextureLoader(TextureLoader loader);
  render::TexturePtr LoadSprite(const std::string& path);

  // Canvases announce themselves while enabled.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);

  void PreUpdate() override;
  void LateUpdate() override;
  void OnSceneUnloaded() override;
  // The scene's texts get their glyphs now, not on the frame that first shows them.
  void OnSceneLoaded(engine::Scene& scene) override;

  // Numbers from the last layout (for tests and benchmarks).
  size_t nodeCount() const { return nodes_.size(); }

 private:
  enum class Kind { Down, Move, Up };
  struct QueuedEvent {
    Kind kind;
    engine::Vec2 position;
    int pointerId;
  };
  struct Node {
    engine::GameObject* object;
    int parent;
    Rect rect;
    float alpha;
    float pixelScale;
    bool raycast;       // every group above lets touches in
    bool interactable;  // every group above is interactable
    bool hasHandlers;
  };
  struct DrawItem {
    Graphic* graphic;
    int node;
    int layer;  // index into layers_: the canvas whose place it draws in
  };
  // A canvas inside another that draws in its own place, met while laying out its parent.
  struct Nested {
    Canvas* canvas;
    Rect parentRect;
    Affine2 parentSpace;
    int parent;
    float alpha;
    bool raycast, interactable;
  };
  struct Strip {
    engine::Ref<Canvas> owner;
    bool top = false;
    float height = 0;
  };
  struct PointerState {
    bool down = false;
    engine::Vec2 pressPosition{0, 0};
    engine::Ref<engine::GameObject> press;
    engine::Ref<engine::GameObject> hover;
  };

  void Queue(Kind k, engine::Vec2 p, int id) { queue_.push_back({k, p, id}); }
  void Deliver(const QueuedEvent& e);
  void Visit(engine::GameObject& obj, const Rect& parentRect, const Affine2& parentSpace, int parent,
             float alpha, bool raycast, bool interactable, bool isRoot, bool isNestedRoot = false);
  void SortCanvases();
  int HitNode(engine::Vec2 p) const;
  engine::GameObject* HandlerObject(int node) const;

  std::optional<engine::Vec2> screenOverride_;
  render::DrawList2D* target_ = nullptr;
  render::InputReader windowInput_;
  render::DrawList2D ownList_;
  std::vector<engine::Ref<Canvas>> canvases_;
  bool canvasesDirty_ = true;
  std::vector<Node> nodes_;
  std::vector<DrawItem> items_;
  std::vector<Nested> nested_;
  std::vector<std::pair<int, std::vector<int>>> layers_;  // sortingOrder, then hierarchy place
  std::vector<const Canvas*> layerCanvases_;
  int layer_ = 0;
  Strip strip_;
  // What each component type is to the layout, found once per type: the casts were the
  // larger part of a pass over every widget each frame.
  unsigned RoleOf(engine::Component& c);
  std::vector<std::pair<const std::type_info*, unsigned>> roles_;
  std::vector<QueuedEvent> queue_;
  std::unordered_map<int, PointerState> pointers_;
  TextureLoader loader_;
  std::unordered_map<std::string, render::TexturePtr> sprites_;
};

}  // namespace ui
