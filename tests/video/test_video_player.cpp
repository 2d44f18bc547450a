// The video player over the generated twelve-second clip: preparation, playing, pausing,
// stopping, the time and length, the end, the picture following the clock, the sound.
#include <gtest/gtest.h>

#include "VideoFixture.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/Image.h"

namespace {

using testing_support::GeneratedClip;

class VideoPlayerTest : public testing_support::VideoTest {
 protected:
  // Brightness of the picture's pixel at a fraction of its width, in its bottom row but
  // one: the clip draws a white bar there that fills from the left over its length.
  int BarBrightness(const video::VideoPlayer& p, double fraction) {
    const render::Image& img = p.texture()->image();
    const int x = std::clamp(int(fraction * img.width), 0, img.width - 1);
    const std::uint8_t* px = &img.rgba[(size_t(img.height - 2) * size_t(img.width) + size_t(x)) * 4];
    return (px[0] + px[1] + px[2]) / 3;
  }
  // The bar reaches `fraction` of the width: bright a little before it, dark a little after.
  void ExpectBarAt(const video::VideoPlayer& p, double fraction) {
    if (fraction > 0.05) {
      EXPECT_GT(BarBrightness(p, fraction - 0.04), 190) << "bar short of " << fraction;
    }
    if (fraction < 0.95) {
      EXPECT_LT(BarBrightness(p, fraction + 0.04), 160) << "bar past " << fraction;
    }
  }
};

TEST_F(VideoPlayerTest, PreparedOnALaterFrameWithTheFirstPictureAndTheSound) {
  auto* p = MakePlayer(GeneratedClip("Clip12s.mp4"));
  auto* target = p->gameObject().AddComponent<ui::Image>();
  p->targetImage = target;
  p->mixer = sound::AudioMixer::Load("Audio/MainMixer");
  p->Prepare();
  EXPECT_EQ(prepared, 0) << "the prepared event never comes inside the call";
  EXPECT_FALSE(p->isPrepared());
  Frame();
  ASSERT_EQ(prepared, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(p->isPrepared());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_NEAR(p->length(), 12.0, 0.05);
  EXPECT_EQ(p->width(), 320);
  EXPECT_EQ(p->height(), 180);
  ASSERT_TRUE(p->texture());
  EXPECT_EQ(target->texture, p->texture());
  EXPECT_EQ(p->texture()->image().rgba.size(), size_t(320 * 180 * 4));
  // The whole sound, in stereo, routed to the effects group.
  auto* s = p->gameObject().GetComponent<sound::AudioSource>();
  ASSERT_TRUE(s && s->clip());
  EXPECT_NEAR(s->clip()->length(), 12.0, 0.1);
  EXPECT_EQ(s->clip()->channels(), 2);
  EXPECT_EQ(s->outputGroup(), "SFX");
  EXPECT_EQ(s->mixer(), p->mixer);
  EXPECT_EQ(s->state(), sound::PlayState::Stopped);
  // Preparing again changes nothing.
  p->Prepare();
  Frames(3);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(p->time(), 0);
}

TEST_F(VideoPlayerTest, PlaysInRealTimePausesAndEndsOnce) {
  auto* p = MakePlayer(GeneratedClip("Clip12s.mp4"));
  p->Play();  // prepares first
  EXPECT_TRUE(p->isPlaying());
  Frame();
  ASSERT_EQ(prepared, 1);
  EXPECT_EQ(p->time(), 0);
  auto* s = p->gameObject().GetComponent<sound::AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->state(), sound::PlayState::Playing);

  // The game's time scale does not slow the video.
  world->timeScale = 0.001f;
  RunFor(3.0);
  EXPECT_NEAR(p->time(), 3.0, 1e-6);
  ExpectBarAt(*p, 3.0 / 12.0);

  p->Pause();
  EXPECT_TRUE(p->isPaused());
  EXPECT_EQ(s->state(), sound::PlayState::Paused);
  const unsigned version = p->texture()->version();
  RunFor(2.0);
  EXPECT_NEAR(p->time(), 3.0, 1e-6);
  EXPECT_EQ(p->texture()->version(), version) << "a paused video shows no new picture";

  p->Play();
  EXPECT_EQ(s->state(), sound::PlayState::Playing);
  RunFor(4.5);
  EXPECT_NEAR(p->time(), 7.5, 1e-6);
  ExpectBarAt(*p, 7.5 / 12.0);
  EXPECT_EQ(ended, 0);

  RunFor(5.0);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->time(), p->length()) << "the time stays at the end";
  EXPECT_GT(BarBrightness(*p, 0.95), 190) << "the last picture stays";
  RunFor(1.0);
  EXPECT_EQ(ended, 1) << "the end is reported once";
  EXPECT_TRUE(errors.empty());
  const auto st = p->stats();
  EXPECT_GE(st.picturesShown, 300u) << "a 30 fps clip at 60 frames a second shows every picture";
  EXPECT_EQ(st.picturesSkipped, 0u);
}

TEST_F(VideoPlayerTest, PlayAfterTheEndStartsAgainFromTheBeginning) {
  auto* p = MakePlayer(GeneratedClip("Short.mp4"));
  p->Play();
  RunFor(1.5);
  ASSERT_EQ(ended, 1);
  p->Play();
  EXPECT_EQ(p->time(), 0);
  RunFor(0.5);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(p->time(), 0.5, 1e-6);
  ExpectBarAt(*p, 0.5);
  RunFor(1.0);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(prepared, 1) << "a replay needs no new preparation";
}

TEST_F(VideoPlayerTest, StopLetsGoAndPlayPreparesAgain) {
  auto* p = MakePlayer(GeneratedClip("Clip12s.mp4"));
  p->Play();
  RunFor(2.0);
  p->Stop();
  EXPECT_FALSE(p->isPrepared());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->time(), 0);
  ASSERT_TRUE(p->texture()) << "the last picture is kept until released";
  RunFor(1.0);
  EXPECT_EQ(p->time(), 0);
  EXPECT_EQ(video::VideoSystem::Get().activeCount(), 0u);

  p->Play();
  Frame();
  EXPECT_EQ(prepared, 2);
  RunFor(1.0);
  EXPECT_NEAR(p->time(), 1.0, 1e-6);
  ExpectBarAt(*p, 1.0 / 12.0);

  p->ReleaseTexture();
  EXPECT_FALSE(p->texture());
}

TEST_F(VideoPlayerTest, StopWhilePreparingRaisesNothingLater) {
  auto* p = MakePlayer(GeneratedClip("Clip12s.mp4"));
  p->Prepare();
  p->Stop();
  RunFor(0.5);
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(errors.empty());
}

// A preparation asked for inside a frame (here from another video's event, earlier in the
// same pass of the video system) is answered on the next frame, never in the same one.
TEST_F(VideoPlayerTest, AskedDuringAFrameIsPreparedOnTheNext) {
  auto* a = MakePlayer(GeneratedClip("Short.mp4"));
  auto* b = MakePlayer(GeneratedClip("Short.mp4"));
  a->Prepare();
  b->Prepare();
  Frame();
  ASSERT_EQ(prepared, 2);
  a->Stop();
  b->Stop();
  int bPrepared = 0;
  b->prepareCompleted.Add(engine::HandlerKey::Named(this, "b"), [&](video::VideoPlayer*) { ++bPrepared; });
  a->prepareCompleted.Add(engine::HandlerKey::Named(this, "chain"), [b](video::VideoPlayer*) { b->Prepare(); });
  a->Prepare();
  Frame();
  EXPECT_EQ(prepared, 3) << "a";
  EXPECT_EQ(bPrepared, 0) << "b was asked during this frame";
  Frame();
  EXPECT_EQ(bPrepared, 1);
}

// The view's way: play from the prepared event's handler.
TEST_F(VideoPlayerTest, PlayFromThePreparedHandler) {
  auto* p = MakePlayer(GeneratedClip("Clip12s.mp4"));
  p->prepareCompleted.Add(engine::HandlerKey::Named(this, "play"), [](video::VideoPlayer* v) { v->Play(); });
  p->Prepare();
  Frame();
  EXPECT_TRUE(p->isPlaying());
  RunFor(1.0);
  EXPECT_NEAR(p->time(), 1.0, 1e-6);
}

TEST_F(VideoPlayerTest, ChangingTheAddressStopsTheVideo) {
  auto* p = MakePlayer(GeneratedClip("Clip12s.mp4"));
  p->Play();
  RunFor(1.0);
  p->SetUrl("file://" + GeneratedClip("Short.mp4"));
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  Frame();
  EXPECT_EQ(prepared, 2);
  EXPECT_NEAR(p->length(), 1.0, 0.05);
}

TEST_F(VideoPlayerTest, MutedVideoKeepsItsSoundSilent) {
  auto* p = MakePlayer(GeneratedClip("Short.mp4"));
  p->SetMute(true);
  p->Play();
  Frame();
  auto* s = p->gameObject().GetComponent<sound::AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->mute());
  EXPECT_EQ(s->effectiveVolume(), 0.0f);
}

// Destroying a player whose worker is decoding ahead, without lockstep, many times over:
// nothing waits on the frame thread, every thread is joined, nothing leaks.
TEST_F(VideoPlayerTest, DestroyedWhileDecoding) {
  video::VideoSystem::Get().SetLockstep(false);
  for (int i = 0; i < 8; ++i) {
    auto* p = MakePlayer(GeneratedClip("Clip720p.mp4"));
    p->Play();
    Frames(i % 3);
    world->DestroyImmediate(&p->gameObject());
  }
  Frames(2);
  world.reset();  // the world's end joins what is left
  EXPECT_EQ(video::VideoSystem::RetiredWorkers(), 0u);
}

}  // namespace
