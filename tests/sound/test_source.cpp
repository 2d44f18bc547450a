/*
 * Drives one audio channel through simulated time and compares its state, clip position and
 * one-shot count with what the calls should give. The timing tests start or pause something on
 * src, let RunFor pass some seconds, then read time() within a small tolerance. A channel has two
 * kinds of sound: its own clip, which state() and time() follow, and one-shots, which are only
 * counted. isPlaying() takes both into account. The last tests reach the channel through its
 * object, the audio system and the engine's registry instead.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/Registry.h"

using namespace sound;
using testing_support::SoundTest;

namespace {

class SourceTest : public SoundTest {
 protected:
  // The member initialisers below run before this body, so oneSecond is ready for SetClip and the
  // nullptr for src cannot overwrite the new channel.
  SourceTest() {
    src = NewSource();
    src->SetClip(oneSecond);
  }
  AudioClipPtr oneSecond = Clip("OneSecond", 1.0);
  // Shorter than oneSecond, so a one-shot can end while the channel's own clip still plays.
  AudioClipPtr blip = Clip("Blip", 0.3);
  AudioSource* src = nullptr;
};

}  // namespace

TEST_F(SourceTest, PlayPauseUnPauseStop) {
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->state(), PlayState::Stopped);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  RunFor(0.4);
  EXPECT_NEAR(src->time(), 0.4, 1e-4);

  src->Pause();
  EXPECT_EQ(src->state(), PlayState::Paused);
  EXPECT_FALSE(src->isPlaying());
  RunFor(0.5);
  EXPECT_NEAR(src->time(), 0.4, 1e-4) << "a paused clip holds its place";

  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  RunFor(0.2);
  EXPECT_NEAR(src->time(), 0.6, 1e-4) << "un-pausing goes on from where it was";

  src->Stop();
  EXPECT_EQ(src->state(), PlayState::Stopped);
  EXPECT_EQ(src->time(), 0.0f);
  src->UnPause();
  EXPECT_EQ(src->state(), PlayState::Stopped) << "un-pausing a stopped channel does nothing";
  src->Pause();
  EXPECT_EQ(src->state(), PlayState::Stopped);
}

TEST_F(SourceTest, PlayRestartsFromTheStart) {
  src->Play();
  RunFor(0.5);
  src->Play();
  EXPECT_EQ(src->time(), 0.0f);
  RunFor(0.3);
  src->Pause();
  // Play on a paused channel starts again at 0, where UnPause would have gone on from 0.3.
  src->Play();
  EXPECT_EQ(src->state(), PlayState::Playing);
  EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(SourceTest, OnceEndsAfterTheClipAndALoopGoesAround) {
  src->Play();
  // The two runs add up to 0.95 and then 1.05 seconds, one on each side of the clip's end at 1.0.
  RunFor(0.95);
  EXPECT_TRUE(src->isPlaying());
  RunFor(0.1);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);

  src->SetLoop(true);
  src->Play();
  // Two full rounds of one second and a quarter of the third.
  RunFor(2.25);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25, 1e-3);

  // Looping switched off mid-way: this round is the last.
  src->SetLoop(false);
  // The last round stands at 0.25 + 0.7 = 0.95 here; the next 0.1 takes it past the end.
  RunFor(0.7);
  EXPECT_TRUE(src->isPlaying());
  RunFor(0.1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, LoopingSwitchedOnWhilePlayingOnceKeepsItGoing) {
  src->Play();
  RunFor(0.5);
  src->SetLoop(true);
  // 0.5 + 0.75 = 1.25 seconds, so the clip has gone around once and stands at 0.25.
  RunFor(0.75);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25, 1e-3);
}

TEST_F(SourceTest, ANewerClipReplacesThePlayingOne) {
  src->Play();
  RunFor(0.5);
  src->SetClip(blip);
  EXPECT_EQ(src->state(), PlayState::Stopped) << "changing the clip stops the old one";
  src->Play();
  EXPECT_EQ(src->clip(), blip);
  EXPECT_EQ(src->time(), 0.0f);
  // Past the 0.3 seconds of blip but well inside oneSecond, so a channel still using the old
  // length would be playing.
  RunFor(0.35);
  EXPECT_FALSE(src->isPlaying()) << "the new clip's own length counts";
}

TEST_F(SourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  src->Play();
  src->PlayOneShot(blip);
  RunFor(0.1);
  src->PlayOneShot(blip);
  EXPECT_EQ(src->oneShotCount(), 2);
  EXPECT_EQ(src->clip(), oneSecond) << "a one-shot does not change the channel's clip";
  // At 0.35 seconds the first blip has passed its 0.3, while the second, started at 0.1, is only
  // at 0.25. It ends during the next 0.1.
  RunFor(0.25);
  EXPECT_EQ(src->oneShotCount(), 1);
  RunFor(0.1);
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.45, 1e-3);
}

TEST_F(SourceTest, OneShotAloneCountsAsPlayingAndFollowsPauseAndStop) {
  src->PlayOneShot(blip);
  EXPECT_TRUE(src->isPlaying());
  // state() speaks only for the channel's own clip, so it stays Stopped while a one-shot makes
  // isPlaying() true.
  EXPECT_EQ(src->state(), PlayState::Stopped);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  RunFor(1.0);
  EXPECT_EQ(src->oneShotCount(), 1) << "a paused one-shot waits";
  src->UnPause();
  RunFor(0.35);
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_FALSE(src->isPlaying());

  src->PlayOneShot(blip);
  src->PlayOneShot(oneSecond);
  src->Stop();
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, PlaybackRunsInRealTime) {
  // With scaled time, half a second would move the clip by only 0.000005 seconds.
  world->timeScale = 0.00001f;
  src->Play();
  RunFor(0.5);
  EXPECT_NEAR(src->time(), 0.5, 1e-4);
}

TEST_F(SourceTest, GlobalPauseHoldsEveryChannelAndDelaysNewOnes) {
  AudioSource* other = NewSource("Other");
  other->SetClip(oneSecond);
  src->Play();
  RunFor(0.2);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  other->Play();
  src->PlayOneShot(blip);
  // Longer than both clips, so anything that was not held would have ended by now.
  RunFor(2.0);
  EXPECT_NEAR(src->time(), 0.2, 1e-4);
  EXPECT_EQ(other->time(), 0.0f);
  EXPECT_EQ(src->oneShotCount(), 1);
  EXPECT_TRUE(src->isPlaying()) << "the global pause does not change a channel's own state";

  AudioListener::SetPause(false);
  RunFor(0.3);
  EXPECT_NEAR(src->time(), 0.5, 1e-4);
  EXPECT_NEAR(other->time(), 0.3, 1e-4);
}

TEST_F(SourceTest, HidingTheObjectStopsAndPlayOnAwakePlaysWhenShown) {
  src->Play();
  // Hiding stops the channel for good: showing it again starts sound only when playOnAwake is set
  // at that moment.
  src->gameObject().SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->SetPlayOnAwake(true);
  src->gameObject().SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  src->gameObject().SetActive(false);
  src->SetPlayOnAwake(false);
  src->gameObject().SetActive(true);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, DestroyingAPlayingChannelReleasesIt) {
  auto& system = world->GetOrAddSystem<AudioSystem>();
  src->Play();
  src->PlayOneShot(blip);
  // The clip and the one-shot belong to the same channel, which is counted once.
  EXPECT_EQ(system.activeChannelCount(), 1);
  world->Destroy(&src->gameObject());
  // The count is read after two frames, so the release need not happen inside Destroy. From here
  // on src must not be used.
  Frame();
  Frame();
  EXPECT_EQ(system.activeChannelCount(), 0);
  // Voices come back: a new channel plays normally afterwards.
  AudioSource* next = NewSource("Next");
  next->SetClip(blip);
  next->Play();
  EXPECT_TRUE(next->isPlaying());
  EXPECT_FALSE(system.hasDevice());
}

TEST_F(SourceTest, DesignerFieldsReadFromSceneData) {
  // The mixer has to exist before the fields are read, because the channel below names it and its
  // Music group.
  WriteResource("Audio/TestMixer.json",
                R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": 0.5}]})");
  const engine::ComponentType* type = engine::Registry::Get().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  auto* o = world->CreateObject("FromData");
  auto* s = static_cast<AudioSource*>(o->AddComponent(type->create()));
  engine::ReadContext ctx;
  ctx.reportUnknown = true;
  auto fields = engine::Json::parse(R"({"clip": "Sounds/MenuMusic", "volume": 0.8, "loop": true, "mute": false,
      "playOnAwake": false, "mixer": "Audio/TestMixer", "outputGroup": "Music"})");
  EXPECT_TRUE(type->read(*s, fields, ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_EQ(s->clip()->name(), "MenuMusic");
  EXPECT_TRUE(s->loop());
  EXPECT_FALSE(s->playOnAwake());
  EXPECT_EQ(s->outputGroup(), "Music");
  // The channel's 0.8 times the Music group's 0.5.
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.4f);

  engine::WriteContext wctx;
  // The text is compared exactly, so the order of the keys and the short form of 0.8 count as
  // well.
  EXPECT_EQ(type->write(*s, wctx).dump(),
            R"({"clip":"Sounds/MenuMusic","volume":0.8,"loop":true,"mute":false,"playOnAwake":false,)"
            R"("mixer":"Audio/TestMixer","outputGroup":"Music"})");
}

TEST_F(SourceTest, DesignerBindingsCallTheChannelOperations) {
  // Call finds the operation by its name and returns true when it could run it; the empty braces
  // are the argument list.
  EXPECT_TRUE(engine::Registry::Get().Call(*src, "Play", {}));
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(engine::Registry::Get().Call(*src, "Pause", {}));
  EXPECT_EQ(src->state(), PlayState::Paused);
}
