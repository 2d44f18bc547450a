// Pictures decoded ahead on a worker: a later load takes the decoded picture (the same pixels a
// load of its own gives), misses and damaged files behave as an ordinary load, and a scene's
// pictures are listed from its components and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/WorldFixture.h"
#include "render/ImageCodec.h"
#include "render/Textures.h"

namespace {

class TexturePrefetchTest : public testing_support::WorldTest {
 protected:
  // Byte i holds i * 7 cut to eight bits, so byte 36 is 252 and byte 37 wraps to 3. The four
  // channels of a pixel therefore differ, and swapped channels or shifted rows would show when
  // pixels are compared.
  void WritePicture(const std::string& resource, int w, int h) {
    render::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<std::uint8_t>(i * 7);
    const auto png = render::EncodePng(img);
    WriteResourceBytes(resource + ".png", std::string(png.begin(), png.end()));
  }
  // `relative` carries its extension, whereas WritePicture takes the bare resource name and adds
  // ".png" itself.
  void WriteResourceBytes(const std::string& relative, const std::string& bytes) {
    assets.Write("Resources/" + relative, bytes);
  }
};

TEST_F(TexturePrefetchTest, APrefetchedPictureIsTheOneALoadWouldDecodeAndFailuresStayTheSame) {
  WritePicture("Ahead/Logo", 17, 9);
  // A valid PNG signature with junk behind it: the file is found, so the failure has to come from
  // decoding.
  WriteResourceBytes("Ahead/Broken.png", "\x89PNG\r\n\x1a\n-not-a-picture");
  // The test does not wait between this call and the loads.
  render::PrefetchTextures({"Ahead/Logo", "Ahead/Broken", "Ahead/Missing"});
  render::TexturePtr ahead = render::LoadTexture("Ahead/Logo");
  ASSERT_NE(ahead, nullptr);
  // Decoded straight from the file path, as a reference for the prefetched pixels.
  const auto direct = render::LoadImageFile(assets.file("Resources/Ahead/Logo.png"));
  ASSERT_TRUE(direct);
  EXPECT_EQ(ahead->image().width, 17);
  EXPECT_EQ(ahead->image().rgba, direct->rgba);
  // Compares pointers, so a second texture with equal pixels would fail.
  EXPECT_EQ(render::LoadTexture("Ahead/Logo"), ahead);  // cached as any load
  EXPECT_EQ(render::LoadTexture("Ahead/Broken"), nullptr);
  EXPECT_EQ(render::LoadTexture("Ahead/Missing"), nullptr);
  const auto errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Picture resource 'Ahead/Broken' cannot be decoded"), errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Picture resource 'Ahead/Missing' not found"), errors.end());
}

TEST_F(TexturePrefetchTest, AScenesPicturesComeFromItsComponentsAndItsTemplates) {
  // Ahead/Frame is named only here, so it is listed only if the template of the nested child
  // "Copy" is followed.
  WriteResource("Ahead/Panel", R"({"name": "Panel", "components": [{"type": "Image", "sprite": "Ahead/Frame"}]})");
  WriteScene("Menu", R"({"objects": [
      {"name": "Logo", "components": [{"type": "Image", "sprite": "Ahead/Logo"}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "texture": "Ahead/Tiles"}],
       "children": [{"name": "Copy", "template": "Ahead/Panel"}]},
      {"name": "Plain", "components": [{"type": "Image", "sprite": ""}]}]})");
  // The comparison depends on order: the names are expected alphabetically, with Ahead/Frame first
  // although the scene reaches it after the other two, and the empty sprite adds no entry.
  EXPECT_EQ(render::ScenePictures("Menu"), (std::vector<std::string>{"Ahead/Frame", "Ahead/Logo", "Ahead/Tiles"}));
  EXPECT_TRUE(render::ScenePictures("NoSuchScene").empty());
}

}  // namespace
