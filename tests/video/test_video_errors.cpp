// Files the player refuses or cannot finish: each raises one error event on a later frame
// (never inside the call), logs it, raises no end, and leaves the player usable. And the
// bounds: sizes and lengths at the limits play, those past them are refused.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "VideoFixture.h"

namespace {

using testing_support::GeneratedClip;

class VideoErrorTest;
struct BadVideoFile {
  const char* name;
  // Makes the file (in the fixture's temporary folder) and returns its address.
  std::function<std::string(VideoErrorTest&)> make;
  bool prepares;        // the failure comes while playing, after the prepared event
  const char* message;  // a part of the error's text
};
void PrintTo(const BadVideoFile& c, std::ostream* os) { *os << c.name; }

class VideoErrorTest : public testing_support::VideoTest, public ::testing::WithParamInterface<BadVideoFile> {
 public:
  std::string File(const char* name) const { return data.file(name); }
  std::string Write(const char* name, const std::string& bytes) const { return data.Write(name, bytes); }
  // A copy of the twelve-second clip with `edit` applied to its bytes.
  std::string Edited(const char* name, const std::function<void(std::string&)>& edit) {
    std::string bytes = ReadBytes(GeneratedClip("Clip12s.mp4"));
    edit(bytes);
    return Write(name, bytes);
  }
  std::string Clip(const char* name, int w, int h, double seconds, int fps = 30) {
    videogen::ClipPlan plan;
    plan.title = "";
    plan.width = w;
    plan.height = h;
    plan.seconds = seconds;
    plan.fps = fps;
    plan.sound = false;
    return MakeClip(name, plan);
  }
};

const BadVideoFile kBadFiles[] = {
    {"Missing", [](VideoErrorTest& t) { return t.File("absent.mp4"); }, false, "not a readable MP4"},
    {"NoAddress", [](VideoErrorTest&) { return std::string(); }, false, "no video address"},
    {"WebAddress", [](VideoErrorTest&) { return std::string("https://127.0.0.1/clip.mp4"); }, false,
     "only local files"},
    {"Text", [](VideoErrorTest& t) { return t.Write("text.mp4", "this is not a video\n"); }, false,
     "not a readable MP4"},
    {"Empty", [](VideoErrorTest& t) { return t.Write("empty.mp4", ""); }, false, "not a readable MP4"},
    {"IndexCut",
     [](VideoErrorTest& t) { return t.Edited("index-cut.mp4", [](std::string& b) { b.resize(1500); }); }, false,
     "not a readable MP4"},
    {"IndexScrambled",
     [](VideoErrorTest& t) {
       return t.Edited("scrambled.mp4", [](std::string& b) {
         for (size_t i = 40; i < 3000 && i < b.size(); ++i) b[i] = char((i * 7919) & 0xff);
       });
     },
     false, ""},
    {"CutInHalf",
     [](VideoErrorTest& t) { return t.Edited("half.mp4", [](std::string& b) { b.resize(b.size() / 2); }); }, true,
     "cut short"},
    {"TooWide", [](VideoErrorTest& t) { return t.Clip("wide.mp4", 2000, 1000, 0.2); }, false, "outside 1920x1080"},
    {"TooTall", [](VideoErrorTest& t) { return t.Clip("tall.mp4", 1920, 1088, 0.2); }, false, "outside 1920x1080"},
    {"TooLong", [](VideoErrorTest& t) { return t.Clip("long.mp4", 16, 16, 610, 1); }, false, "more than 600"},
};

TEST_P(VideoErrorTest, RaisesOneErrorOnALaterFrame) {
  const BadVideoFile& c = GetParam();
  auto* p = MakePlayer(c.make(*this));
  p->Play();
  EXPECT_TRUE(errors.empty()) << "never inside the call";
  RunFor(14.0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  EXPECT_EQ(p->error(), errors[0]);
  EXPECT_EQ(prepared, c.prepares ? 1 : 0);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isPrepared());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find(errors[0]), std::string::npos);
  // Still usable: the same file fails the same way again, and a good one plays.
  p->Play();
  RunFor(14.0);
  EXPECT_EQ(errors.size(), 2u);
  p->SetUrl(GeneratedClip("Short.mp4"));
  p->Play();
  RunFor(1.5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, VideoErrorTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

struct Bound {
  const char* name;
  int width, height;
};
void PrintTo(const Bound& b, std::ostream* os) { *os << b.name; }

class VideoBoundTest : public testing_support::VideoTest, public ::testing::WithParamInterface<Bound> {};

TEST_P(VideoBoundTest, SizesAtTheLimitPlay) {
  const Bound& b = GetParam();
  videogen::ClipPlan plan;
  plan.title = "";
  plan.width = b.width;
  plan.height = b.height;
  plan.seconds = 0.2;
  plan.sound = false;
  auto* p = MakePlayer(MakeClip(std::string(b.name) + ".mp4", plan));
  p->Play();
  RunFor(0.5);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(p->width(), b.width);
  EXPECT_EQ(p->height(), b.height);
}

const Bound kBounds[] = {{"Landscape1080p", 1920, 1080}, {"Portrait1080p", 1080, 1920}, {"Tiny", 16, 16}};
INSTANTIATE_TEST_SUITE_P(Bounds, VideoBoundTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten minutes is allowed (a small picture at one frame a second keeps it cheap; the muxer
// counts the last picture's second or not).
class VideoLengthTest : public testing_support::VideoTest {};

TEST_F(VideoLengthTest, TenMinutesIsAllowed) {
  videogen::ClipPlan plan;
  plan.title = "";
  plan.width = plan.height = 16;
  plan.fps = 1;
  plan.seconds = 600;
  plan.sound = false;
  auto* p = MakePlayer(MakeClip("ten-minutes.mp4", plan));
  p->Prepare();
  Frame();
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(prepared, 1);
  EXPECT_NEAR(p->length(), 600, 1.01);
}

}  // namespace
