// The menus' rounded shapes are drawn sliced wherever a screen, template or alert uses
// them, with borders that take each corner whole: between the borders the picture is the
// same along the stretched direction, so stretching it changes nothing but the size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "MenuScreen.h"
#include "engine/Resources.h"
#include "native/Alerts.h"
#include "render/ImageCodec.h"
#include "ui/Image.h"
#include "ui/UiSystem.h"

namespace {

using engine::Json;

// Names match exactly, so an image with another sprite is passed over by both tests. The same
// strings are later given to Resources::Find with .png to load the picture.
const std::set<std::string> kShapes{"Menus/UI/ButtonWide", "Menus/UI/Panel", "Menus/UI/PanelTall",
                                    "Menus/UI/Bar",        "Menus/UI/Frame", "Menus/UI/Badge"};

// One image component that draws a listed shape. The path goes into the failure trace; the
// component is a copy, so it outlives the parsed file it came from.
struct Use {
  std::string where;
  Json image;
};

void CollectImages(const Json& object, const std::string& where, std::vector<Use>& out) {
  if (!object.is_object()) return;
  const std::string here = where + "/" + object.value("name", std::string("?"));
  if (auto c = object.find("components"); c != object.end() && c->is_array())
    for (const Json& comp : *c)
      if (comp.value("type", std::string()) == "Image" && kShapes.count(comp.value("sprite", std::string())))
        out.push_back({here, comp});
  if (auto k = object.find("children"); k != object.end() && k->is_array())
    for (const Json& child : *k) CollectImages(child, here, out);
}

// Every menu file: the scenes and the templates.
std::vector<Use> ShippedShapeUses() {
  std::vector<Use> uses;
  const std::filesystem::path assets = TROOPER_ASSETS_DIR;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
    if (entry.path().extension() != ".json") continue;
    // ShippedJson takes the path relative to the asset folder, and the same text starts the trace
    // path of each use.
    const std::string relative = std::filesystem::relative(entry.path(), assets).string();
    const Json file = menus_test::ShippedJson(relative);
    // JSON files without an object list are neither scenes nor templates and have no images to
    // collect.
    if (!file.is_object() || !file.contains("objects")) continue;
    for (const Json& o : file["objects"]) CollectImages(o, relative, uses);
  }
  return uses;
}

// A decoded picture with four bytes per pixel, stored row by row. In a picture 10 wide, pixel (3,
// 2) starts at byte (2 * 10 + 3) * 4 = 92. The lookup checks no bounds, so callers keep x and y
// inside the picture.
struct Pixels {
  render::Image img;
  const std::uint8_t* at(int x, int y) const { return &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4]; }
  static bool Same(const std::uint8_t* a, const std::uint8_t* b) {
    // Alpha is compared like the colours, and a difference of up to 2 per channel still counts as
    // the same.
    for (int i = 0; i < 4; ++i)
      if (std::abs(int(a[i]) - int(b[i])) > 2) return false;
    return true;
  }
};

// Columns left..w-right alike in every row, rows top..h-bottom alike in every column.
std::string StretchFault(const Pixels& p, const Json& border) {
  const int w = p.img.width, h = p.img.height;
  // The order is left, top, right, bottom. With a width of 100 and left and right of 30, column 30
  // is the reference and columns 31 to 69 must match it.
  const int l = border[0], t = border[1], r = border[2], b = border[3];
  // Checked before any pixel is read, as the loops below rely on the borders lying inside the
  // picture. Borders that meet exactly are accepted: the loop between them then has nothing to
  // compare.
  if (l < 0 || t < 0 || r < 0 || b < 0 || l + r > w || t + b > h) return "border outside the picture";
  for (int y = 0; y < h; ++y)
    for (int x = l + 1; x < w - r; ++x)
      if (!Pixels::Same(p.at(x, y), p.at(l, y)))
        return "column " + std::to_string(x) + " differs in row " + std::to_string(y);
  for (int x = 0; x < w; ++x)
    for (int y = t + 1; y < h - b; ++y)
      if (!Pixels::Same(p.at(x, y), p.at(x, t)))
        return "row " + std::to_string(y) + " differs in column " + std::to_string(x);
  return "";
}

class SlicedShapesTest : public menus_test::MenuTest {};

TEST_F(SlicedShapesTest, EveryRoundedShapeInTheMenusIsSlicedAlongItsCorners) {
  const std::vector<Use> uses = ShippedShapeUses();
  // Without this floor, a walk that found nothing would let the loop below pass without a check.
  ASSERT_GT(uses.size(), 30u);  // the screens, the store and the settings panel
  std::map<std::string, Pixels> pictures;
  for (const Use& u : uses) {
    SCOPED_TRACE(u.where);
    const std::string sprite = u.image["sprite"];
    ASSERT_EQ(u.image.value("imageType", std::string()), "Sliced");
    // These are assertions because StretchFault indexes four border values.
    ASSERT_TRUE(u.image.contains("border") && u.image["border"].is_array() && u.image["border"].size() == 4);
    EXPECT_GT(u.image.value("borderScale", 0.0), 0.0);
    // A picture is decoded once per sprite, but the border is compared for each use, since two
    // uses of one sprite may carry different borders.
    if (!pictures.count(sprite)) {
      const auto file = engine::Resources::Find(sprite, {".png"});
      ASSERT_TRUE(file.has_value()) << sprite;
      const auto img = render::LoadImageFile(*file);
      ASSERT_TRUE(img.has_value()) << sprite;
      pictures[sprite] = Pixels{*img};
    }
    EXPECT_EQ(StretchFault(pictures[sprite], u.image["border"]), "") << sprite;
  }
}

TEST_F(SlicedShapesTest, AlertsDrawTheirPanelAndButtonsSliced) {
  ui::UiSystem::Get().SetScreenSize({1280, 720});
  // An action text is given, so both buttons are drawn; the empty lambda is there because this
  // test never presses that one.
  native::Alerts::Show({"Title", "Message", "Yes", [] {}, "No"});
  Frame();
  engine::GameObject* root = world->FindObjectByName("NativeAlerts");
  ASSERT_NE(root, nullptr);
  int shapes = 0;
  for (ui::Image* img : root->GetComponentsInChildren<ui::Image>()) {
    if (!kShapes.count(img->sprite)) continue;
    ++shapes;
    SCOPED_TRACE(img->gameObject().name());
    EXPECT_EQ(img->imageType, ui::ImageType::Sliced);
    EXPECT_GT(img->borderScale, 0);
    const auto file = engine::Resources::Find(img->sprite, {".png"});
    ASSERT_TRUE(file.has_value());
    // Puts the four components in the left, top, right, bottom order that StretchFault reads.
    const Json border = Json::array({img->border.x, img->border.y, img->border.z, img->border.w});
    EXPECT_EQ(StretchFault(Pixels{*render::LoadImageFile(*file)}, border), "");
  }
  EXPECT_EQ(shapes, 3);  // the panel and two buttons
  native::Alerts::Press(native::AlertButton::Cancel);
}

}  // namespace
