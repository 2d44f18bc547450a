#include "AlertOverlay.h"

#include <string>

#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/PortraitRect.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/TextLayout.h"

namespace native {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kDimmer{0, 0, 0, 0.62f};
constexpr Color kPanel{0x16 / 255.f, 0x21 / 255.f, 0x3e / 255.f, 1};  // opaque: the screen below is dimmed already
constexpr Color kTitle{1, 0xd1 / 255.f, 0x66 / 255.f, 1};
constexpr Color kPrimary{1, 0x8c / 255.f, 0x1a / 255.f, 1};
constexpr Color kSecondary{0x3b / 255.f, 0x82 / 255.f, 0xf6 / 255.f, 1};
constexpr Color kText = Color::White();

constexpr const char* kPanelPicture = "Menus/UI/Panel";
constexpr const char* kButtonPicture = "Menus/UI/ButtonWide";
// The pictures' rounded borders (left, top, right, bottom, picture pixels), drawn sliced so
// the corners keep their shape; the button's bottom border takes its raised lip.
constexpr engine::Vec4 kPanelBorder{52, 52, 52, 52};
constexpr engine::Vec4 kButtonBorder{48, 48, 48, 58};
constexpr float kPanelCorners = 0.5f;  // canvas units per border pixel
constexpr float kButtonPictureHeight = 128;

// The sizes of one orientation, in canvas units (1280x720 landscape, 720x1280 portrait).
struct Metrics {
  Vec2 panel;          // 3:2, the panel picture's shape
  float margin;        // left and right, inside the panel
  float titleTop, titleHeight, titleSize;
  float messageTop, messageSize, messageMinSize;
  Vec2 button;         // 4:1, the button picture's shape
  float buttonGap, buttonBottom, labelSize;
};
constexpr Metrics kLandscape{{720, 480}, 48, 34, 64, 40, 112, 30, 18, {296, 74}, 32, 40, 32};
constexpr Metrics kPortrait{{660, 440}, 40, 30, 60, 36, 102, 28, 16, {264, 66}, 24, 36, 28};

// A picture when the game ships it; a plain colour otherwise (no warning for each alert).
std::string PictureIfPresent(const char* path) {
  return engine::Resources::Find(path, {".png", ".jpg"}) ? path : "";
}

ui::RectTransform* Rect(GameObject* o) {
  auto* r = o->GetComponent<ui::RectTransform>();
  return r ? r : o->AddComponent<ui::RectTransform>();
}

// A rectangle placed from its parent's top-left corner (x, y) with a size.
void PlaceTopLeft(GameObject* o, Vec2 at, Vec2 size) {
  ui::RectTransform* r = Rect(o);
  r->SetAnchors({0, 0}, {0, 0});
  r->pivot = {0, 0};
  r->anchoredPosition = at;
  r->sizeDelta = size;
}

void Centre(GameObject* o, Vec2 size) {
  ui::RectTransform* r = Rect(o);
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->pivot = {0.5f, 0.5f};
  r->anchoredPosition = {0, 0};
  r->sizeDelta = size;
}

ui::Text* AddText(GameObject* o, ui::TextAnchor alignment) {
  auto* t = o->AddComponent<ui::Text>();
  t->color = kText;
  t->alignment = alignment;
  t->raycastTarget = false;
  return t;
}

// The largest size from `max` down to `min` at which the text fits the box; `min` when
// none does (a text of a single unbroken word may still run wide).
float FittingSize(const std::string& text, Vec2 box, float max, float min) {
  ui::Font& font = ui::Font::Default();
  if (!font.loaded()) return max;
  for (float size = max; size > min; size -= 2) {
    ui::TextSettings s;
    s.pixelSize = static_cast<int>(size);
    s.alignment = ui::TextAnchor::UpperCenter;
    ui::TextLayout l = ui::LayoutText(font, text, s, box);
    if (l.height <= box.y && l.width <= box.x) return size;
  }
  return min;
}

GameObject* MakeButton(GameObject* panel, const char* name, AlertButton which, engine::Ref<ui::Image>& image,
                       engine::Ref<ui::Text>& label) {
  GameObject* b = engine::CreateObject(name, panel);
  Rect(b);
  auto* img = b->AddComponent<ui::Image>();
  img->sprite = PictureIfPresent(kButtonPicture);
  img->imageType = ui::ImageType::Sliced;
  img->border = kButtonBorder;
  image = img;
  b->AddComponent<ui::Button>()->onClick.AddListener([which] { Alerts::Press(which); });
  GameObject* l = engine::CreateObject("Label", b);
  Rect(l)->StretchOverParent();
  ui::Text* t = AddText(l, ui::TextAnchor::MiddleCenter);
  t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  label = t;
  return b;
}

}  // namespace

void AlertOverlay::Build() {
  GameObject* root = engine::CreateObject("NativeAlerts");
  engine::DontDestroyOnLoad(root);
  Rect(root)->StretchOverParent();
  root->AddComponent<ui::Canvas>()->sortingOrder = kSortingOrder;

  GameObject* dimmer = engine::CreateObject("Dimmer", root);
  Rect(dimmer)->StretchOverParent();
  dimmer->AddComponent<ui::Image>()->color = kDimmer;  // a picture: it catches every tap

  GameObject* panel = engine::CreateObject("Panel", root);
  auto* panelImage = panel->AddComponent<ui::Image>();
  panelImage->sprite = PictureIfPresent(kPanelPicture);
  panelImage->color = kPanel;
  panelImage->imageType = ui::ImageType::Sliced;
  panelImage->border = kPanelBorder;
  panelImage->borderScale = kPanelCorners;
  Rect(panel);

  GameObject* title = engine::CreateObject("Title", panel);
  parts_.title = AddText(title, ui::TextAnchor::MiddleCenter);
  parts_.title->color = kTitle;
  GameObject* message = engine::CreateObject("Message", panel);
  parts_.message = AddText(message, ui::TextAnchor::MiddleCenter);

  parts_.panel = panel;
  parts_.action = MakeButton(panel, "AlertActionButton", AlertButton::Action, parts_.actionImage, parts_.actionLabel);
  parts_.cancel = MakeButton(panel, "AlertCancelButton", AlertButton::Cancel, parts_.cancelImage, parts_.cancelLabel);
  root_ = root;
}

void AlertOverlay::Layout(const AlertDialog& alert, bool portrait) {
  const Metrics& m = portrait ? kPortrait : kLandscape;
  // The short side is always 720 units, however long the screen: the panel always fits.
  if (auto* canvas = root_->GetComponent<ui::Canvas>()) canvas->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
  const float inner = m.panel.x - 2 * m.margin;
  Centre(parts_.panel.get(), m.panel);

  ui::Text* title = parts_.title.get();
  title->text = alert.title;
  title->fontSize = FittingSize(alert.title, {inner, m.titleHeight}, m.titleSize, m.titleSize * 0.6f);
  PlaceTopLeft(&title->gameObject(), {m.margin, m.titleTop}, {inner, m.titleHeight});

  // The message takes the room between the title and the buttons.
  const float buttonsTop = m.panel.y - m.buttonBottom - m.button.y;
  const Vec2 messageBox{inner, buttonsTop - 16 - m.messageTop};
  ui::Text* message = parts_.message.get();
  message->text = alert.message;
  message->fontSize = FittingSize(alert.message, messageBox, m.messageSize, m.messageMinSize);
  PlaceTopLeft(&message->gameObject(), {m.margin, m.messageTop}, messageBox);

  const bool hasAction = !alert.actionText.empty();
  GameObject* action = parts_.action.get();
  GameObject* cancel = parts_.cancel.get();
  action->SetActive(hasAction);
  const Vec2 labelBox{m.button.x - 24, m.button.y};
  if (hasAction) {
    // Cancel on the left, the action on the right, as the platforms' dialogues have them.
    const float left = (m.panel.x - 2 * m.button.x - m.buttonGap) / 2;
    PlaceTopLeft(cancel, {left, buttonsTop}, m.button);
    PlaceTopLeft(action, {left + m.button.x + m.buttonGap, buttonsTop}, m.button);
    parts_.actionImage->color = kPrimary;
    parts_.cancelImage->color = kSecondary;
    parts_.actionLabel->text = alert.actionText;
    parts_.actionLabel->fontSize = FittingSize(alert.actionText, labelBox, m.labelSize, m.labelSize * 0.6f);
  } else {
    PlaceTopLeft(cancel, {(m.panel.x - m.button.x) / 2, buttonsTop}, m.button);
    parts_.cancelImage->color = kPrimary;  // the only way out is the main button
  }
  // Pill ends at the button's height, in either orientation.
  parts_.actionImage->borderScale = parts_.cancelImage->borderScale = m.button.y / kButtonPictureHeight;
  parts_.cancelLabel->text = alert.cancelText;
  parts_.cancelLabel->fontSize = FittingSize(alert.cancelText, labelBox, m.labelSize, m.labelSize * 0.6f);
}

void AlertOverlay::Show(const AlertDialog* current) {
  if (!current) {
    if (GameObject* r = root_.get()) r->SetActive(false);
    return;
  }
  if (!root_ || !parts_.panel || !parts_.action || !parts_.cancel || !parts_.title || !parts_.message) {
    // First alert, or the overlay was destroyed with everything else: make it (again).
    if (GameObject* old = root_.get()) engine::Destroy(old);
    parts_ = {};
    Build();
  }
  Layout(*current, ui::PortraitRect::ScreenIsPortrait());
  root_->SetActive(true);
}

}  // namespace native
