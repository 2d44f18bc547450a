// The menus' pictures: every path the screens use is shipped, decodes through the
// platform's decoder at its intended size, and has the kind of pixels its use needs
// (tinted shapes white, cut-outs transparent around, backgrounds opaque).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/WorldFixture.h"
#include "render/ImageCodec.h"

namespace {

enum class Kind {
  Opaque,   // a full picture (background)
  Tinted,   // white on transparent, coloured by the widget
  Coloured  // in colour on transparent
};

struct Picture {
  std::string path;
  int width, height;
  Kind kind;
};

std::vector<Picture> MenuPictures() {
  std::vector<Picture> all;
  for (int i = 0; i < 4; ++i) {
    const std::string theme = "Menus/Backgrounds/Theme" + std::to_string(i);
    all.push_back({theme, 1280, 720, Kind::Opaque});
    all.push_back({theme + "Portrait", 720, 1280, Kind::Opaque});
    all.push_back({theme + "Thumb", 320, 180, Kind::Opaque});
  }
  all.insert(all.end(), {{"Menus/UI/ButtonWide", 512, 128, Kind::Tinted},
                         {"Menus/UI/ButtonRound", 128, 128, Kind::Tinted},
                         {"Menus/UI/Panel", 768, 512, Kind::Tinted},
                         {"Menus/UI/PanelTall", 512, 768, Kind::Tinted},
                         {"Menus/UI/Bar", 512, 64, Kind::Tinted},
                         {"Menus/UI/Frame", 256, 256, Kind::Tinted},
                         {"Menus/UI/Badge", 256, 96, Kind::Tinted}});
  for (const char* glyph : {"Play", "Settings", "Exit", "Share", "Rate", "MoreGames", "SocialLike", "SocialVideo",
                            "SocialPhoto", "Privacy", "Reset", "Back", "Next", "Store", "Lock", "Video", "Check", "Star",
                            "Survival", "Levels", "Spinner"})
    all.push_back({std::string("Menus/Icons/") + glyph, 128, 128, Kind::Tinted});
  all.insert(all.end(), {{"Menus/Icons/Coin", 128, 128, Kind::Coloured},
                         {"Menus/Logo", 512, 512, Kind::Coloured},
                         {"TolvarInteractive/BrandLogo/Strevon", 512, 512, Kind::Coloured},
                         {"TolvarInteractive/BrandLogo/Liskar", 512, 512, Kind::Coloured},
                         {"TolvarInteractive/BrandLogo/Domvel", 512, 512, Kind::Coloured},
                         {"TolvarInteractive/BrandLogo/Quarrin", 512, 512, Kind::Coloured}});
  for (int i = 1; i <= 3; ++i)
    all.push_back({"Menus/Characters/Trooper" + std::to_string(i), 512, 512, Kind::Coloured});
  for (int i = 1; i <= 4; ++i) all.push_back({"Menus/Store/Item" + std::to_string(i), 128, 128, Kind::Coloured});
  return all;
}

class MenuPicturesTest : public testing_support::WorldTest {};

TEST_F(MenuPicturesTest, EveryMenuPictureIsShippedAtItsSizeWithPixelsFitForItsUse) {
  for (const Picture& p : MenuPictures()) {
    SCOPED_TRACE(p.path);
    const auto file = engine::Resources::Find(p.path, {".png"});
    ASSERT_TRUE(file.has_value()) << "missing";
    const auto img = render::LoadImageFile(*file);
    ASSERT_TRUE(img.has_value()) << "does not decode";
    EXPECT_EQ(img->width, p.width);
    EXPECT_EQ(img->height, p.height);
    const auto pixel = [&](int x, int y) { return &img->rgba[(size_t(y) * size_t(img->width) + size_t(x)) * 4]; };
    switch (p.kind) {
      case Kind::Opaque: {
        int seeThrough = 0;
        for (size_t i = 3; i < img->rgba.size(); i += 4) seeThrough += img->rgba[i] < 255;
        EXPECT_EQ(seeThrough, 0);
        break;
      }
      case Kind::Tinted: {
        // A tint multiplies the colour, so every visible pixel must be white (or, for the
        // raised buttons' lip, a light grey) for the widget's colour to come through.
        int visible = 0, dark = 0;
        for (size_t i = 0; i < img->rgba.size(); i += 4) {
          if (img->rgba[i + 3] == 0) continue;
          ++visible;
          dark += img->rgba[i] < 200 || img->rgba[i + 1] < 200 || img->rgba[i + 2] < 200;
        }
        EXPECT_GT(visible, 0);
        EXPECT_EQ(dark, 0);
        EXPECT_EQ(pixel(0, 0)[3], 0) << "corner not transparent";
        break;
      }
      case Kind::Coloured: {
        size_t solid = 0;
        for (size_t i = 3; i < img->rgba.size(); i += 4) solid += img->rgba[i] == 255;
        EXPECT_EQ(pixel(0, 0)[3], 0) << "corner not transparent";
        EXPECT_GT(solid * 4, img->rgba.size() / 4 / 4) << "less than a quarter solid";
        break;
      }
    }
  }
}

}  // namespace
